/*
 * Runs the offer as a small state machine kept in the preferences. Each grant raises watchv; the
 * one that reaches kGrantsPerDay also sets watchtime to 1 and stores the lock's end in Firstdate.
 * From then on stopWatch, called every frame, shows the time left and disables the button until
 * the end has passed, when endLock clears all three keys and opens the offer again.
 */
#include "menus/free_coins.hpp"

#include <fmt/format.h>

#include "ads/ad_sdk_manager.hpp"
#include "platform/clock/wall_clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "story/saved_state.hpp"

namespace sd::free_coins {
namespace {

void showTimer(const Handle<Text>& coinstimer, bool shown) {
  if (Text* t = coinstimer.get()) t->gameObject().setActive(shown);
}

void setInteractable(const Handle<GameObject>& coinButton, bool on) {
  if (GameObject* o = coinButton.get())
    if (auto* b = o->getComponent<Button>()) b->interactable = on;
}

// Resets the grant count together with the lock; if watchv stayed at 3, grant would go on refusing
// after the button came back.
void endLock(World& world, const Handle<Text>& coinstimer, const Handle<GameObject>& coinButton) {
  Preferences& prefs = world.prefs();
  prefs.setInt(keys::watchv, 0);
  prefs.setInt(keys::watchtime, 0);
  showTimer(coinstimer, false);
  setInteractable(coinButton, true);
  prefs.setString(keys::Firstdate, "");
}

}  // namespace

AdSdkManager* adManager(World& world) { return AdSdkManager::instance(world); }

void recordWatched(World& world) { world.prefs().setInt(keys::WatchYes, 1); }

bool grant(World& world, const Handle<Text>& coinstimer) {
  Preferences& prefs = world.prefs();
  if (prefs.getInt(keys::watchv) >= kGrantsPerDay) return false;
  addCoinsToSavedBalance(prefs, kGrant);
  const int32_t grants = prefs.getInt(keys::watchv) + 1;
  prefs.setInt(keys::watchv, grants);
  showTimer(coinstimer, false);
  if (grants == kGrantsPerDay) {
    prefs.setInt(keys::watchtime, 1);
    // Despite its name, Firstdate holds the moment the lock ends, not the day it began.
    prefs.setString(keys::Firstdate, formatDateTime(WallClock::of(world).now() + kSecondsPerDay));
  }
  return true;
}

void stopWatch(World& world, const Handle<Text>& coinstimer, const Handle<GameObject>& coinButton,
               Countdown& countdown) {
  Preferences& prefs = world.prefs();
  const double now = WallClock::of(world).nowPrecise();
  if (prefs.getInt(keys::watchtime) == 1) {
    const auto end = parseDateTime(prefs.getString(keys::Firstdate));
    if (!end) {
      log::warn("the free-coin lock end '{}' cannot be read; the lock ends",
                prefs.getString(keys::Firstdate));
      endLock(world, coinstimer, coinButton);
      // Forgets the span on display, so the next lock writes its text afresh.
      countdown.shownSeconds = -1;
      return;
    }
    showTimer(coinstimer, true);
    setInteractable(coinButton, false);
    // Whole seconds left, cut toward zero as a time span's parts are.
    const auto span = static_cast<int64_t>(static_cast<double>(*end) - now);
    // The parts are not zero-padded: 3725 seconds left read "1:2:5". At exactly 86400 the hours
    // wrap and the text is "0:0:0".
    if (span != countdown.shownSeconds) {
      countdown.shownSeconds = span;
      // Hours, minutes and seconds of the span; whole days are not shown.
      if (Text* t = coinstimer.get())
        t->text = fmt::format("{}:{}:{}", span / 3600 % 24, span / 60 % 60, span % 60);
    }
  }
  const std::string& stored = prefs.getString(keys::Firstdate);
  // Expiry is tested apart from the display, and only with a full count and a stored end, so an
  // offer that is not locked passes through untouched.
  if (!stored.empty() && prefs.getInt(keys::watchv) == kGrantsPerDay) {
    const auto end = parseDateTime(stored);
    if (!end) {
      log::warn("the free-coin lock end '{}' cannot be read; the lock ends", stored);
      endLock(world, coinstimer, coinButton);
    } else if (static_cast<double>(*end) <= now) {
      endLock(world, coinstimer, coinButton);
    }
    // Uses the end parsed above, since endLock has already emptied the stored one.
    if (!end || static_cast<double>(*end) <= now) countdown.shownSeconds = -1;
  }
}

}  // namespace sd::free_coins
