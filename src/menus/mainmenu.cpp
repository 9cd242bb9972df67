/*
 * Drives the main menu: button operations open and close panels, play a click and start ads, while
 * update keeps the coin texts and the free-coin lock current. A watched video is handled in steps:
 * rewardedwatch shows the ad, its callback runs addcoins to record the view, and update calls
 * CoinSystem when it finds the WatchYes preference at 1. The balance lives in the preferences and
 * is read again each frame, so a change made elsewhere shows up without a call to this class.
 */
#include "menus/mainmenu.hpp"

#include "ads/ad_sdk_manager.hpp"
#include "ads/app_constants.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/devices/application.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/rewards/reward_package.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {
namespace {

void sendEvent(World& world, std::string_view name) {
  if (auto* a = world.system<EventAnalytics>()) a->logEvent(name);
}

void showNative(World& world, bool shown) {
  if (AdSdkManager* ads = free_coins::adManager(world)) shown ? ads->ShowNative() : ads->HideNative();
}

}  // namespace

void mainmenu::describe(Describer<mainmenu>& d) {
  SD_FIELD(d, OfferPanel);
  SD_FIELD(d, shopp);
  SD_FIELD(d, ConfirmPanel);
  SD_FIELD(d, freepannel);
  SD_FIELD(d, coinstimer);
  SD_FIELD(d, CoinButton);
  SD_FIELD(d, ScoreTxt);
  SD_FIELD(d, score2);
  SD_FIELD(d, shopScrTxt);
  SD_FIELD(d, daiyreward);
  SD_FIELD(d, exitscreen);
  SD_FIELD(d, resetscreen);
  SD_FIELD(d, sound_touch);
  SD_FIELD(d, defaultClip);
  SD_FIELD(d, Playbutton);
  SD_FIELD(d, Resetbutton);
  SD_FIELD(d, Exitbutton);
  SD_OP(d, PlayLevel);
  SD_OP(d, rewardedwatch);
  SD_OP(d, addcoins);
  SD_OP(d, openfree);
  SD_OP(d, closefree);
  SD_OP(d, showdailyreward);
  SD_OP(d, closedailyreward);
  SD_OP(d, openresetpannle);
  SD_OP(d, closeresetpannle);
  SD_OP(d, Reset);
  SD_OP(d, Exitscreen);
  SD_OP(d, noexit);
  SD_OP(d, Exit);
  SD_OP(d, Rateus);
  SD_OP(d, openofferpanel);
  SD_OP(d, BacktoShop);
  SD_OP(d, Play_ButtonClickSound);
}
SD_REGISTER_COMPONENT(mainmenu);

void mainmenu::start() {
  if (Canvas* c = daiyreward.get()) c->setEnabled(false);
  Preferences& prefs = world().prefs();
  // Only a missing key is filled in, so a tutorial value saved earlier survives.
  if (!prefs.hasKey(keys::Tutorial)) prefs.setInt(keys::Tutorial, 1);
  story::show(Playbutton, false);
  story::show(Resetbutton, false);
  story::show(Exitbutton, false);
  world().time().timeScale = 1;
  // Reset and Exit appear first and Play later, at delays of 2 and 4.
  invoke(&mainmenu::ResetShow, 2);
  invoke(&mainmenu::PlayShow, 4);
  audio = gameObject().getComponent<AudioSource>();
  if (AudioSource* a = audio.get()) {
    a->volume = 0.8f;
    defaultClip = a->clip;
  }
  if (auto* screen = world().system<Screen>()) screen->setOrientation(ScreenOrientation::LandscapeLeft);
  story::show(exitscreen, false);
}

void mainmenu::update() {
  Preferences& prefs = world().prefs();
  showBalance(prefs.getInt(keys::TotalScore));
  if (prefs.getInt(keys::WatchYes) == 1) {
    // Cleared before paying, so one recorded view is handled once and not again on the next frame.
    prefs.setInt(keys::WatchYes, 0);
    CoinSystem();
  }
  StopWatchVideo();
}

void mainmenu::showBalance(int32_t balance) {
  // shownBalance_ starts at INT64_MIN, which no int32_t balance equals, so the first call writes
  // the texts even for 0 coins.
  if (balance == shownBalance_) return;
  shownBalance_ = balance;
  const std::string text = std::to_string(balance);
  for (const Handle<Text>* t : {&ScoreTxt, &shopScrTxt, &score2})
    if (Text* x = t->get()) x->text = text;
}

void mainmenu::ResetShow() {
  story::show(Resetbutton, true);
  story::show(Exitbutton, true);
}

void mainmenu::PlayShow() { story::show(Playbutton, true); }

void mainmenu::Play_ButtonClickSound() {
  if (AudioSource* a = audio.get()) a->playOneShot(sound_touch, 0.7f);
}

void mainmenu::PlayLevel() {
  Play_ButtonClickSound();
  sendEvent(world(), "playmainmenu");
  const Scene* here = gameObject().scene();
  // Goes by build order: from scene 1 this loads scene 2. The scene meant to open from Play must
  // therefore follow the menu in that order.
  world().scenes().loadScene(here ? here->buildIndex() + 1 : -1);
}

void mainmenu::rewardedwatch() {
  Play_ButtonClickSound();
  if (AdSdkManager* ads = free_coins::adManager(world())) {
    // The ad may finish after the menu is gone; the handle then yields null and the callback does
    // nothing, where a captured this would dangle.
    Handle<mainmenu> self(this);
    ads->ShowRewardedAd([self] {
      if (mainmenu* m = self.get()) m->addcoins();
    });
  }
}

void mainmenu::addcoins() {
  free_coins::recordWatched(world());
  story::show(ConfirmPanel, true);
}

void mainmenu::openfree() {
  Play_ButtonClickSound();
  showNative(world(), true);
  story::show(freepannel, true);
}

void mainmenu::closefree() {
  Play_ButtonClickSound();
  showNative(world(), false);
  story::show(freepannel, false);
}

void mainmenu::showdailyreward() {
  if (Canvas* c = daiyreward.get()) {
    // Both switches matter: start disables the canvas component, and the object may be inactive as
    // well. closedailyreward turns off only the canvas, so the object stays active.
    c->setEnabled(true);
    c->gameObject().setActive(true);
  }
}

void mainmenu::closedailyreward() {
  if (Canvas* c = daiyreward.get()) c->setEnabled(false);
}

void mainmenu::openresetpannle() {
  story::show(resetscreen, true);
  showNative(world(), true);
}

void mainmenu::closeresetpannle() {
  showNative(world(), false);
  story::show(resetscreen, false);
}

// Puts the saved progress back to its starting values, then loads the menu again so that its
// components start from them. A missing reward component is logged and does not stop the rest.
void mainmenu::Reset() {
  sendEvent(world(), "Reset");
  Play_ButtonClickSound();
  Preferences& prefs = world().prefs();
  prefs.setInt(keys::SavedQuest, 0);
  prefs.setInt(keys::Tutorial, 1);
  prefs.deleteKey(keys::FreeModeLock);
  prefs.setInt(keys::PrivacyPolicy, 0);
  // The reward package lives on the daily-reward panel, which may be hidden.
  if (auto* timed = world().findObjectOfType<TimedRewards>(true))
    timed->Reset();
  else
    log::warn("mainmenu on '{}': no timed rewards in the scene to reset", gameObject().path());
  if (auto* daily = world().findObjectOfType<DailyRewards>(true))
    daily->Reset();
  else
    log::warn("mainmenu on '{}': no daily rewards in the scene to reset", gameObject().path());
  prefs.setInt(keys::TotalScore, 0);
  showNative(world(), false);
  story::show(resetscreen, false);
  world().scenes().loadScene("MainMenu");
}

// Only asks for confirmation; Exit does the quitting and noexit goes back to the menu.
void mainmenu::Exitscreen() {
  showNative(world(), true);
  story::show(exitscreen, true);
}

void mainmenu::noexit() {
  Play_ButtonClickSound();
  showNative(world(), false);
  story::show(exitscreen, false);
}

void mainmenu::Exit() {
  Play_ButtonClickSound();
  // The ad is hidden and the event sent before quit, since nothing after it can be relied on to
  // run.
  showNative(world(), false);
  sendEvent(world(), "exitscreen");
  if (auto* app = world().system<Application>()) app->quit();
}

void mainmenu::Rateus() {
  Play_ButtonClickSound();
  if (auto* opener = world().system<AddressOpener>())
    opener->open(std::string("market://details?id=").append(PACKAGE_NAME));
}

void mainmenu::openofferpanel() {
  story::show(OfferPanel, true);
  story::show(shopp, false);
}

void mainmenu::BacktoShop() { story::show(OfferPanel, false); }

void mainmenu::CoinSystem() {
  // A successful grant rewrites the texts at once instead of at the next update.
  if (free_coins::grant(world(), coinstimer)) showBalance(world().prefs().getInt(keys::TotalScore));
}

void mainmenu::StopWatchVideo() { free_coins::stopWatch(world(), coinstimer, CoinButton, countdown_); }

}  // namespace sd
