// The panels that frame a level: information box, pause menu, quest-information panel,
// game-over screen with its skip offer, rate-us, success screen and the closing message.
// Each sets the time scale, the medium-rectangle advert and the analytics events its rule
// names.
#include <algorithm>
#include <limits>

#include "ads/ad_sdk_manager.hpp"
#include "ads/app_constants.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"
#include "story/saved_state.hpp"
#include "story/scene_parts.hpp"
#include "story/show.hpp"

namespace sd {
namespace {

void showNative(World& world) {
  if (auto* a = AdSdkManager::instance(world)) a->ShowNative();
}
void hideNative(World& world) {
  if (auto* a = AdSdkManager::instance(world)) a->HideNative();
}
void showInterstitial(World& world) {
  if (auto* a = AdSdkManager::instance(world)) a->ShowInterstitial({});
}

void setFirstText(const Handle<Image>& image, std::string_view text) {
  if (Image* i = image.get())
    if (Text* t = i->gameObject().getComponentInChildren<Text>(true)) t->text = text;
}

// While driving the joystick stays hidden and the car controls follow the panel: off while it
// is open, on again when it closes.
void carControls(World& world, const Handle<GameObject>& joystick, bool enabled) {
  if (!SceneDirector::car(world)) return;
  story::show(joystick, false);
  if (SceneDirector* director = SceneDirector::Instance(world))
    if (Canvas* c = director->carControls()) c->setEnabled(enabled);
}

}  // namespace

void QuestManager::sendLevelEvent(const char* param) {
  // The parameter is 32 bits: a level number past its range (a corrupt store) is held there.
  const int64_t n = std::min<int64_t>(levelNumber(questId), std::numeric_limits<int32_t>::max());
  if (analytics_) analytics_->logEvent("Story_Mode_Level", param, static_cast<int32_t>(n));
}

// The information box with the statement; the world stops behind it.
void QuestManager::showInfoBox(const std::string& statement, int /*quest*/) {
  setTimeScale(0);
  story::show(infoBox, true);
  setFirstText(infoBox, statement);
  showNative(world());
}

// The OK of the information box: play begins.
void QuestManager::StartOk() {
  sendLevelEvent("Start");
  if (analytics_) analytics_->logEvent("start level" + std::to_string(savedLevelNumber()));
  story::show(info, true);
  story::show(infoBox, false);
  if (GameObject* p = chosenOf(playerList)) p->tag = tags::Player;
  setTimeScale(1);
  showGUI();
  hideNative(world());
  showInterstitial(world());
}

// The pause button toggles. A second press only closes the menu: the advert stays and the
// joystick stays hidden.
void QuestManager::PauseMenu() {
  if (showWindow || world().time().timeScale == 0) {
    showWindow = false;
    setTimeScale(1);
    story::show(pauseWindow, false);
    holdSound(false);
    return;
  }
  carControls(world(), Joystick, false);
  showNative(world());
  story::show(Joystick, false);
  setTimeScale(0);
  showWindow = true;
  story::show(pauseWindow, true);
  holdSound(true);
}

// Resume from the pause menu gives back everything the menu took.
void QuestManager::Resume() {
  hideNative(world());
  story::show(Joystick, true);
  showGUI();
  showWindow = false;
  setTimeScale(1);
  story::show(pauseWindow, false);
  carControls(world(), Joystick, true);
  holdSound(false);
}

void QuestManager::holdSound(bool held) {
  if (auto* audio = world().system<Audio>()) audio->setListenerPaused(held, Audio::Hold::Menu);
}

void QuestManager::onDestroy() { holdSound(false); }

// The quest-information panel stops the world while it is open.
void QuestManager::OpenInfoPanel() {
  story::show(Joystick, false);
  story::show(questInfoPanel, true);
  showNative(world());
  setFirstText(questInfoPanel, quests_ ? std::string_view(quests_->quest) : std::string_view());
  carControls(world(), Joystick, false);
  setTimeScale(0);
}

void QuestManager::CloseInfoPanel() {
  story::show(questInfoPanel, false);
  // Opened over the pause menu: the menu is still up and still holds the world, its advert and
  // the hidden controls until it is resumed.
  if (showWindow) return;
  setTimeScale(1);
  hideNative(world());
  showGUI();
  story::show(Joystick, true);
  carControls(world(), Joystick, true);
}

// The first failure shows the game-over screen after a delay; every later one (until the
// player leaves through success or Home) offers the skip at once.
void QuestManager::GameOver() {
  death = true;
  story::show(Joystick, false);
  if (!failureSound.empty())
    if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(failureSound);
  if (skipvalue(world()) != 0) {
    story::show(SkipWindow, true);
    return;
  }
  invoke(&QuestManager::showGameOver, 3.0);
  ++skipvalue(world());
}

// The world almost stands still behind the screen; 0 would also stop its animations.
void QuestManager::showGameOver() {
  sendLevelEvent("Failed");
  setTimeScale(0.001f);
  story::show(gameOver, true);
}

// The skip offer: "no" falls back to the game-over screen, "watch" completes the level.
void QuestManager::SkipNo() {
  story::show(SkipWindow, false);
  story::show(gameOver, true);
}

void QuestManager::SkipWatchVideo() {
  if (beginLeaving()) questProgression();
}

// A restart reloads the level through the loading scene; the failure counter survives it.
void QuestManager::Restart() {
  if (!beginLeaving()) return;
  sendLevelEvent("Restart");
  if (analytics_) analytics_->logEvent("restart level" + std::to_string(savedLevelNumber()));
  hideNative(world());
  showInterstitial(world());
  world().prefs().setString(keys::Scene, "MainScene");
  if (GameObject* p = chosenOf(playerList)) world().destroy(*p);
  world().scenes().loadScene("Loading");
}

// Home from the pause menu or the game-over screen: back to the main menu, the level not
// completed, the failure counter cleared.
void QuestManager::Home() {
  if (!beginLeaving()) return;
  sendLevelEvent("Home");
  hideNative(world());
  skipvalue(world()) = 0;
  world().prefs().setInt(keys::Quest, questId);
  if (GameObject* p = player.get()) world().destroy(*p);
  world().scenes().loadScene("MainMenu");
}

// Revive: only the screen goes; the time scale stays at 0.001.
void QuestManager::Revive() { story::show(gameOver, false); }

// The rate-us panel of the game-over screen, and the store page.
void QuestManager::RateusPanel() { story::show(RateUSOnFailed, true); }
void QuestManager::ResumeRateusFailed() { story::show(RateUSOnFailed, false); }

void QuestManager::RateUs() {
  if (auto* opener = world().system<AddressOpener>())
    opener->open(std::string("market://details?id=").append(PACKAGE_NAME));
  story::show(rateBox, false);
  setTimeScale(1);
}

// The success screen, after the celebration: the stars play over it.
void QuestManager::showSuccessBox() {
  sendLevelEvent("Success");
  showNative(world());
  story::show(autocar, false);
  if (roots_) story::show(roots_->dialogCanvas(), true);
  story::show(successBox, true);
  setTimeScale(1);
  staranimation();
}

// "Next" of the success screen: on to the level select.
void QuestManager::hideSuccessStartNext() {
  if (!beginLeaving()) return;
  setTimeScale(1);
  story::show(successBox, false);
  hideNative(world());
  showInterstitial(world());
  story::show(rateBox, false);
  startNext();
}

// Home of the success screen: the level counts as completed; of the two scene loads of this
// frame the later one, the main menu, is where the player arrives.
void QuestManager::HomeSuccess() {
  if (!beginLeaving()) return;
  hideNative(world());
  world().prefs().setInt(keys::Quest, questId);
  if (GameObject* p = player.get()) world().destroy(*p);
  startNext();
  world().scenes().loadScene("MainMenu");
}

// The closing message when no quest is left; its banner text and opening clip were set by
// getQuest.
void QuestManager::GameComplete() { startRoutine(closingMessage()); }

Routine QuestManager::closingMessage() {
  // Three seconds of "Game Completed !", then the second line.
  co_await Wait(3.0);
  story::show(panel, false);
  setBanner("FROM NOW, ROBOT RULES !");
  // Two seconds later the banner closes.
  co_await Wait(2.0);
  playBanner("GameOver_Close");
  // The message ends seven seconds after it began; no scene is loaded.
  co_await Wait(2.0);
}

void QuestManager::onApplicationFocus(bool hasFocus) {
  if (!hasFocus) pauseWhileAway();
}
void QuestManager::onApplicationPause(bool paused) {
  if (paused) pauseWhileAway();
}
// Only a level in play: the introduction, its information box, a failure on its way to (or on)
// its screens, the screens that already stopped the world and the pause menu itself are left
// as they are (the world is held for them while away). A pause menu over the game-over screen
// would give the world back at full speed on its Resume.
void QuestManager::pauseWhileAway() {
  const Image* box = infoBox.get();
  const bool infoBoxUp = box && box->gameObject().activeInHierarchy();
  if (startQuest && !death && !infoBoxUp && !showWindow && world().time().timeScale != 0) PauseMenu();
}

bool QuestManager::beginLeaving() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

void QuestManager::SendActionButtonPressedEvent(const std::string& buttonName) {
  if (analytics_) analytics_->logEvent("Button_Pressed", "buttonName", buttonName);
}

}  // namespace sd
