/*
 * Drives the screen where the player pages through three characters, buys locked ones with coins
 * and starts the game. The fields p and q hold the shown and the previous entry, and the run's
 * count moves along with p; showEntry redraws everything that depends on them. Coins and ownership
 * live in the preferences, with copies in scorecount and the purchasedcar fields. A purchase goes
 * from bikeselect through a confirmation canvas to BUYCAR, while coins from a watched video are
 * paid in update.
 */
#include "menus/gameplay.hpp"

#include "ads/ad_sdk_manager.hpp"
#include "menus/sound.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"
#include "story/story_run.hpp"

namespace sd {
namespace {

constexpr const char* kOwned = "Purcahsed";  // as the screen has always spelled it

void enable(const Handle<Canvas>& c, bool on) {
  if (Canvas* canvas = c.get()) canvas->setEnabled(on);
}

using story::show;

void setText(const Handle<Text>& t, const char* s) {
  if (Text* x = t.get()) x->text = s;
}

}  // namespace

// The price appears twice, as the number that is compared and charged and as the text on display,
// so both must be changed together. Bar values are fill fractions, where 1 is a full bar.
const std::array<gameplay::Entry, 3> gameplay::kEntries = {{
    {0.6f, 0.6f, 0.5f, 0.5f, 0, "FREE", nullptr},
    {0.7f, 0.8f, 0.8f, 0.7f, 2000, "2,000", "This Player Will unlock after 4th level"},
    {1, 1, 1, 1, 3500, "3,500", "This Player Will unlock after 7th level"},
}};

// Returns a reference into the run's StoryRun, so start and the paging methods write the shared
// value directly.
int& gameplay::count(World& world) { return world.run().get<StoryRun>().count; }

void gameplay::describe(Describer<gameplay>& d) {
  SD_FIELD(d, freepannel);
  SD_FIELD(d, ConfirmPanel);
  SD_FIELD(d, score2);
  SD_FIELD(d, coinstimer);
  SD_FIELD(d, CoinButton);
  SD_FIELD(d, ScoreTxt);
  SD_FIELD(d, shopScrTxt);
  SD_FIELD(d, Maincam);
  SD_FIELD(d, bikes);
  SD_FIELD(d, playerSelectAnimName);
  SD_FIELD(d, selectedSound);
  SD_FIELD(d, prices);
  SD_FIELD(d, score);
  SD_FIELD(d, carprice);
  SD_FIELD(d, buycar);
  SD_FIELD(d, maincanvas);
  SD_FIELD(d, notEnoughscr);
  SD_FIELD(d, buy);
  SD_FIELD(d, play);
  SD_FIELD(d, purchasedcar1);
  SD_FIELD(d, purchasedcar2);
  SD_FIELD(d, sound_touch);
  SD_FIELD(d, notavail);
  SD_FIELD(d, scorecount);
  SD_FIELD(d, HealthFiller);
  SD_FIELD(d, SpeedFiller);
  SD_FIELD(d, AttackFiller);
  SD_FIELD(d, DefenceFiller);
  SD_FIELD(d, Lock);
  SD_FIELD(d, PlayerLevel);
  SD_FIELD(d, p);
  SD_FIELD(d, q);
  SD_OP(d, nextteam);
  SD_OP(d, backteam);
  SD_OP(d, bikeselect);
  SD_OP(d, BUYCAR);
  SD_OP(d, DNTBUYCAR);
  SD_OP(d, OK);
  SD_OP(d, PopUpOk);
  SD_OP(d, buyflycar);
  SD_OP(d, ifVideoWatched);
  SD_OP(d, ifVideoNotWatched);
  SD_OP(d, playlevel);
  SD_OP(d, backmenu);
  SD_OP(d, rewardedwatch);
  SD_OP(d, watchVideo);
  SD_OP(d, adcoins);
  SD_OP(d, openfree);
  SD_OP(d, closefree);
  SD_OP(d, Play_ButtonClickSound);
}
SD_REGISTER_COMPONENT(gameplay);

void gameplay::start() {
  if (GameObject* cam = Maincam.get())
    if (auto* source = cam->getComponent<AudioSource>()) source->mute = sound::muted(world());
  // Sets game time back to normal speed, whatever scale was in force before this screen.
  world().time().timeScale = 1;
  count(world()) = 0;
  audio_ = gameObject().getComponent<AudioSource>();
  if (audio_) audio_->volume = 1;
  enable(buycar, false);
  enable(notEnoughscr, false);
  enable(notavail, false);
  Preferences& prefs = world().prefs();
  scorecount = prefs.getInt(keys::TotalScore);
  purchasedcar1 = prefs.getInt(keys::car1);
  purchasedcar2 = prefs.getInt(keys::car2);
  showBalance();
  // Switches all models off before showing the first, to match the count of 0 set above.
  for (const auto& b : bikes) show(b, false);
  if (!bikes.empty()) show(bikes[0], true);
  show(buy, false);
  show(Lock, false);
  show(prices, true);
  showStats(0);
}

void gameplay::update() {
  Preferences& prefs = world().prefs();
  const int32_t balance = prefs.getInt(keys::TotalScore);
  // Compared before a pending grant is paid, so CoinSystem writes the new total itself and the
  // following frame records it in shownBalance_.
  if (balance != shownBalance_) {
    shownBalance_ = balance;
    const std::string text = std::to_string(balance);
    for (const Handle<Text>* t : {&ScoreTxt, &shopScrTxt})
      if (Text* x = t->get()) x->text = text;
  }
  if (prefs.getInt(keys::WatchYes) == 1) {
    // Cleared before the grant, so one watched video pays at most once; a request that grant
    // refuses is dropped too.
    prefs.setInt(keys::WatchYes, 0);
    CoinSystem();
  }
  // Comes after the grant, so the lock made by a third one shows its countdown in the same frame.
  StopWatchVideo();
  const int shown = count(world());
  // Buying does not touch the price text; this check turns it into kOwned on a later update, and
  // the comparison keeps it from being rewritten every frame.
  if ((shown == 1 && purchasedcar1 == 1) || (shown == 2 && purchasedcar2 == 1))
    if (Text* t = carprice.get(); t && t->text != kOwned) t->text = kOwned;
}

void gameplay::showBalance() {
  const std::string text = std::to_string(scorecount);
  for (const Handle<Text>* t : {&score, &score2})
    if (Text* x = t->get()) x->text = text;
}

// Indexes the table unchecked, so entry must be 0 to 2; the paging methods stop at those ends.
void gameplay::showStats(int entry) {
  const Entry& e = kEntries[static_cast<size_t>(entry)];
  const std::pair<const Handle<Image>*, float> bars[] = {{&HealthFiller, e.health},
                                                         {&SpeedFiller, e.speed},
                                                         {&AttackFiller, e.attack},
                                                         {&DefenceFiller, e.defence}};
  for (const auto& [bar, value] : bars)
    if (Image* i = bar->get()) i->setFillAmount(value);
}

// Entry 0 is free and counts as owned without a stored flag.
bool gameplay::owned(int entry) const {
  return entry == 0 || (entry == 1 && purchasedcar1 == 1) || (entry == 2 && purchasedcar2 == 1);
}

// Writes the preference and its field together, so that owned() agrees with what is stored. Entry
// 0 has no flag and is ignored.
void gameplay::setOwned(int entry, int value) {
  if (entry == 1) {
    world().prefs().setInt(keys::car1, value);
    purchasedcar1 = value;
  } else if (entry == 2) {
    world().prefs().setInt(keys::car2, value);
    purchasedcar2 = value;
  }
}

void gameplay::nextteam() {
  Play_ButtonClickSound();
  if (p >= 2) return;
  // From entry 0 this gives q = 0, p = 1 and count = 1. On the last entry the click still sounds
  // but nothing moves.
  q = p;
  ++p;
  ++count(world());
  showEntry();
}

void gameplay::backteam() {
  Play_ButtonClickSound();
  if (p <= 0) return;
  q = p;
  --p;
  // Must step together with p: showEntry chooses prices and models by p, while playEntry and
  // update go by count.
  --count(world());
  showEntry();
}

void gameplay::showEntry() {
  const Entry& e = kEntries[static_cast<size_t>(p)];
  showStats(p);
  if (p == 0) {
    setText(carprice, e.priceText);
    show(buy, false);
    show(Lock, false);
    show(play, true);
    show(prices, true);
  } else if (owned(p)) {
    setText(carprice, kOwned);
    show(buy, false);
    show(Lock, false);
    show(play, true);
  } else {
    setText(carprice, e.priceText);
    setText(PlayerLevel, e.lockText);
    show(buy, true);
    show(Lock, true);
    show(play, false);
    show(prices, true);
  }
  // Shows the new model, then hides the one being left. This relies on the callers having made p
  // and q differ; were they equal, the model just shown would be hidden again.
  if (static_cast<size_t>(p) < bikes.size()) show(bikes[static_cast<size_t>(p)], true);
  if (static_cast<size_t>(q) < bikes.size()) show(bikes[static_cast<size_t>(q)], false);
  playEntry();
}

// Models, animation names and sounds are parallel lists matched by index. A list that is too short
// skips its own part, so the sound can play without an animation.
void gameplay::playEntry() {
  const auto i = static_cast<size_t>(count(world()));
  if (i < bikes.size() && i < playerSelectAnimName.size())
    if (GameObject* model = bikes[i].get())
      if (auto* animator = model->getComponentInChildren<Animator>()) animator->play(playerSelectAnimName[i]);
  if (i < selectedSound.size() && !selectedSound[i].empty() && audio_)
    audio_->playOneShot(selectedSound[i], 1);
}

void gameplay::bikeselect() {
  Play_ButtonClickSound();
  if (p == 0) {
    show(buy, false);
    show(play, true);
    return;
  }
  // Reads the stored balance rather than scorecount, which a video grant does not refresh. Having
  // exactly the price is enough: 2000 coins open the purchase canvas for entry 1, 1999 the
  // not-enough one.
  const int32_t balance = world().prefs().getInt(keys::TotalScore);
  enable(balance >= kEntries[static_cast<size_t>(p)].price ? buycar : notEnoughscr, true);
  enable(maincanvas, false);
}

// Expects bikeselect to have compared the balance with the price before opening the confirmation
// canvas.
void gameplay::BUYCAR() {
  Play_ButtonClickSound();
  Preferences& prefs = world().prefs();
  scorecount = prefs.getInt(keys::TotalScore);
  purchasedcar1 = prefs.getInt(keys::car1);
  enable(buycar, false);
  if (p == 1 || p == 2) {
    setOwned(p, 1);
    // Charges the number from the table: 2500 coins less 2000 for entry 1 leave 500. The total is
    // then read back so that scorecount and its texts match the store.
    prefs.setInt(keys::TotalScore, scorecount - kEntries[static_cast<size_t>(p)].price);
  }
  scorecount = prefs.getInt(keys::TotalScore);
  showBalance();
  show(buy, false);
  show(Lock, false);
  show(prices, false);
  show(play, true);
  enable(maincanvas, true);
}

void gameplay::DNTBUYCAR() {
  Play_ButtonClickSound();
  enable(buycar, false);
  enable(maincanvas, true);
}

void gameplay::OK() {
  Play_ButtonClickSound();
  enable(buycar, false);
  enable(notEnoughscr, false);
  enable(notavail, false);
  enable(maincanvas, true);
}

void gameplay::PopUpOk() {
  enable(notavail, false);
  enable(maincanvas, true);
}

void gameplay::buyflycar() {
  enable(notEnoughscr, true);
  enable(maincanvas, false);
}

// Sets the shown entry's ownership to the given value without charging coins. On entry 0 it only
// closes the purchase canvas and refreshes the copies.
void gameplay::grantOnShow(int value) {
  Preferences& prefs = world().prefs();
  scorecount = prefs.getInt(keys::TotalScore);
  purchasedcar1 = prefs.getInt(keys::car1);
  enable(buycar, false);
  if (p == 1 || p == 2) {
    setOwned(p, value);
    scorecount = prefs.getInt(keys::TotalScore);
    showBalance();
    show(buy, false);
    show(Lock, false);
    show(play, true);
  }
}

void gameplay::ifVideoWatched() {
  grantOnShow(1);
  enable(notEnoughscr, false);
  enable(maincanvas, true);
}

void gameplay::ifVideoNotWatched() { grantOnShow(0); }

void gameplay::playlevel() {
  Play_ButtonClickSound();
  world().scenes().loadScene("CrazyLevelScene");
}

void gameplay::backmenu() { world().scenes().loadScene("MainMenu"); }

void gameplay::rewardedwatch() {
  Play_ButtonClickSound();
  if (AdSdkManager* ads = free_coins::adManager(world())) {
    // The reward callback may run after this screen has been destroyed, so it captures a handle
    // and looks it up; a captured this pointer could dangle.
    Handle<gameplay> self(this);
    ads->ShowRewardedAd([self] {
      if (gameplay* g = self.get()) g->adcoins();
    });
  }
}

// Adds no coins itself: it leaves a flag in the preferences that update turns into a grant through
// CoinSystem.
void gameplay::adcoins() {
  free_coins::recordWatched(world());
  show(ConfirmPanel, true);
}

void gameplay::openfree() {
  Play_ButtonClickSound();
  // The native ad is tied to the panel: shown here and hidden again in closefree. Without an ad
  // manager the panel still opens.
  if (AdSdkManager* ads = free_coins::adManager(world())) ads->ShowNative();
  show(freepannel, true);
}

void gameplay::closefree() {
  Play_ButtonClickSound();
  if (AdSdkManager* ads = free_coins::adManager(world())) ads->HideNative();
  show(freepannel, false);
}

void gameplay::CoinSystem() {
  // A refused grant changes no balance, so the texts are left alone.
  if (!free_coins::grant(world(), coinstimer)) return;
  const std::string text = std::to_string(world().prefs().getInt(keys::TotalScore));
  for (const Handle<Text>* t : {&ScoreTxt, &shopScrTxt})
    if (Text* x = t->get()) x->text = text;
}

void gameplay::StopWatchVideo() { free_coins::stopWatch(world(), coinstimer, CoinButton, countdown_); }

void gameplay::Play_ButtonClickSound() {
  // Silent when the object has no AudioSource, so the button methods can call it without checking.
  if (audio_) audio_->playOneShot(sound_touch, 0.7f);
}

}  // namespace sd
