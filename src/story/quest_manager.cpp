// Quest loading, target counting, the finisher and the success chain of the quest controller.
#include "story/quest_manager.hpp"

#include <algorithm>

#include "ads/ad_sdk_manager.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "story/celebration_script.hpp"
#include "story/cl_progress.hpp"
#include "story/cutscene_manager.hpp"
#include "story/quests.hpp"
#include "story/saved_state.hpp"
#include "story/scene_parts.hpp"
#include "story/show.hpp"
#include "story/story_run.hpp"
#include "story/tutorials.hpp"

namespace sd {
namespace {

constexpr int kFreeRoam = kFreeRoamLevel;
// An index into zonePositions, so free roam shares the start point of level index 5.
constexpr int kFreeRoamStartPoint = 5;
constexpr double kFreeRoamIntroSeconds = 4;
// A finisher plays when one of these dies closer than this to the player.
constexpr float kFinisherRange = 10;
// Compared with the dead object's whole name, case included; a renamed enemy no longer triggers
// the finisher.
constexpr std::string_view kFinisherEnemies[] = {"Spider", "SpiderMan", "Hulk", "Wolverine"};
constexpr float kFinisherTimeScale = 0.4f;

}  // namespace

QuestManager* QuestManager::Instance(World& world) {
  return findCached(world, world.run().get<StoryRun>().questManager);
}

// Returns a reference into the run's state, so an assignment to the result, as in startNext,
// changes the run's own value.
int& QuestManager::skipvalue(World& world) { return world.run().get<StoryRun>().skipvalue; }

// Resolves the components that sit on the same object. Later code tests each of them before use,
// so a missing one disables its part and leaves the rest running.
void QuestManager::awake() {
  quests_ = gameObject().getComponent<Quests>();
  progress_ = gameObject().getComponent<CLProgress>();
  tutorials_ = gameObject().getComponent<Tutorials>();
  roots_ = gameObject().getComponent<SceneRoots>();
  analytics_ = world().system<EventAnalytics>();
  if (!quests_)
    log::error("QuestManager on '{}': no Quests beside it; no quest can be loaded", gameObject().path());
  if (!roots_)
    log::error("QuestManager on '{}': no dogsactive beside it; cameras and HUD stay as they are",
               gameObject().path());
}

void QuestManager::start() {
  if (world().run().get<StoryRun>().muted)
    if (GameObject* cam = world().findWithTag(tags::MainCamera))
      if (auto* source = cam->getComponent<AudioSource>()) source->mute = true;
  isSuccess = false;
  TotalScore = world().prefs().getInt(keys::TotalScore);
  ShowScore();
  if (auto* screen = world().system<Screen>()) screen->setOrientation(ScreenOrientation::LandscapeLeft);
  story::show(CutSceneCam, false);
  death = false;
  story::show(zone1enemies, false);
  story::show(zone2enemies, false);
  story::show(gameOver, false);
  // Looked up before the tutorial branch returns, so the celebration is available whichever way
  // the quest gets started.
  celebrationScript = world().findObjectOfType<CelebrationScript>();
  if (world().prefs().getInt(keys::Tutorial) == 1) {
    // The tutorial starts the quest once its last page is passed.
    if (Tutorials* t = tutorials_.get()) t->tutorialOk();
    return;
  }
  getQuest(world().prefs().getInt(keys::Quest));
}

void QuestManager::setQuestID(int id) { getQuest(id); }

// The run's `count` selects the entry. A negative or too large value gives null, as does an empty
// handle, so callers must check the result; the sign is tested before the cast to size_t.
GameObject* QuestManager::chosenOf(const std::vector<Handle<GameObject>>& list) const {
  const int i = world().run().get<StoryRun>().count;
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

GameObject* QuestManager::chosenPlayer() const { return chosenOf(players); }

// Sets up a level in a fixed order: pick the id, hide every enemy group and show one, place the
// player, start the introduction, then load the targets. An id without a quest definition ends in
// the game-completed banner instead of a running quest.
void QuestManager::getQuest(int id) {
  // Free mode overrides whatever id the caller passed, including one from setQuestID.
  if (world().prefs().getInt(keys::FreeMode) == 1) id = kFreeRoam;
  questId = id;
  const bool defined = quests_ && quests_->setQuest(id);

  // Indexed by level id below, so kFreeRoam must not exceed the ten entries here.
  const std::array<Handle<GameObject>*, 10> groups = {
      &zone1enemies, &zone2enemies, &zone3enemies, &zone4enemies, &zone5enemies,
      &zone6enemies, &zone7enemies, &zone8enemies, &zone9enemies, &zone10enemies};
  // Hiding all groups first keeps the group of an earlier getQuest call from staying visible
  // beside the new one.
  for (auto* g : groups) story::show(*g, false);

  GameObject* playerObject = chosenPlayer();
  if (id >= 0 && id <= kFreeRoam) {
    const size_t point = id == kFreeRoam ? kFreeRoamStartPoint : static_cast<size_t>(id);
    GameObject* start = point < zonePositions.size() ? zonePositions[point].get() : nullptr;
    if (id < kFreeRoam) {
      story::show(*groups[static_cast<size_t>(id)], true);
      if (id == 0) Enemies = zone1enemies;
    }
    if (!playerObject || !start) {
      log::error(
          "QuestManager on '{}': level {} has no player (players[{}]) or no start point (zonePositions[{}])",
          gameObject().path(), id, world().run().get<StoryRun>().count, point);
    } else if (id == kFreeRoam) {
      // Free roam takes only the position and leaves the player's facing alone; a level also takes
      // the start point's rotation.
      playerObject->transform().setPosition(start->transform().position());
    } else {
      playerObject->transform().setPositionAndRotation(start->transform().position(),
                                                       start->transform().rotation());
    }
  }

  if (id == kFreeRoam) {
    story::show(panel, false);
    startRoutine(freeRoamIntroduction());
  } else if (id >= 0 && id < kFreeRoam) {
    if (SceneDirector* director = SceneDirector::Instance(world()))
      director->startRoutine(director->StartLevelCutscene());
  }

  if (defined) {
    // Lets update run the countdown and the success check. Names and amounts are paired by index,
    // so the two lists must stay equally long and in the same order.
    startQuest = true;
    target = quests_->targets;
    Amount = quests_->Amount;
    showTargets();
  } else {
    setBanner("Game Completed !");
    playBanner("GameOver_Open");
    GameComplete();
  }
}

Routine QuestManager::freeRoamIntroduction() {
  // The cut-scene camera flies in; the controls and the gameplay cameras go.
  if (GameObject* cam = CutSceneCam.get())
    if (auto* shot = cam->getComponent<CutsceneManager>())
      shot->StartCutscene(questId, kFreeRoamIntroSeconds);
  hideGUI();
  if (roots_) story::show(roots_->getActiveCamera(), false);
  // The fly-in lasts as long as the introduction.
  co_await Wait(kFreeRoamIntroSeconds);
  // Back to the gameplay cameras, and the statement.
  if (roots_) {
    story::show(roots_->getActiveCamera(), true);
    roots_->EnableDialogBoxAndButton();
  }
  showInfoBox(quests_ ? quests_->quest : std::string(), questId);
}

// Kills, places reached and items consumed all count through here. There is no early exit, so
// every entry with the name goes down by one: names A, B, A with amounts 2, 1, 0 become 1, 1, 0 on
// an A. Entries already at 0 are skipped and cannot go negative.
void QuestManager::countTarget(const std::string& name) {
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] != name || Amount[i] <= 0) continue;
    --Amount[i];
    showCount(name, Amount[i]);
  }
}

// The count comes first, so a kill is scored even when there is no player to measure the
// finisher's distance from.
void QuestManager::targetKilled(GameObject* deadtarget) {
  if (!deadtarget) return;
  const std::string& name = deadtarget->name;
  countTarget(name);
  GameObject* p = chosenPlayer();
  if (!p) return;
  const bool named =
      std::find(std::begin(kFinisherEnemies), std::end(kFinisherEnemies), name) != std::end(kFinisherEnemies);
  // The range is exclusive: a named enemy dying at 9.9 starts the finisher, one at exactly 10 does
  // not.
  if (named && distance(deadtarget->transform().position(), p->transform().position()) < kFinisherRange)
    startRoutine(finisher());
}

void QuestManager::reached(const std::string& targetName) { countTarget(targetName); }
void QuestManager::consumed(const std::string& targetName) { countTarget(targetName); }

// With startQuest down, update returns at once, so the countdown stands still during the slow
// motion. A success flag raised meanwhile waits and is handled by the first update after
// startQuest is up again.
Routine QuestManager::finisher() {
  // Slow motion around the player from its own orbit camera.
  startQuest = false;
  GameObject* p = chosenPlayer();
  Transform* orbit = p ? p->transform().find("rotateCamera") : nullptr;
  // Kept as a handle because it is used again after the wait, when the player's object may be
  // gone.
  Handle<GameObject> rotateCamera = orbit ? &orbit->gameObject() : nullptr;
  if (!orbit)
    log::warn("QuestManager: player '{}' has no child 'rotateCamera' for the finisher", p ? p->path() : "");
  story::show(rotateCamera, true);
  if (roots_) story::show(roots_->getActiveCamera(), false);
  setTimeScale(kFinisherTimeScale);
  // Cut short (the level restarted or left during the slow motion), the game goes on at
  // normal speed: the time scale outlives the scene.
  const auto normalSpeed = [this] { setTimeScale(1); };
  // Has to exist before the wait below, since that is where the routine can be cut short.
  const OnCutShort restore(*this, normalSpeed);
  hideGUI();
  // Two seconds of scaled time: five real seconds at 0.4.
  co_await Wait(2.0);
  // Back to play: the HUD, normal speed and the gameplay cameras.
  showGUI();
  if (roots_) roots_->EnableDialogBoxAndButton();
  setTimeScale(1);
  story::show(rotateCamera, false);
  if (roots_) story::show(roots_->getActiveCamera(), true);
  startQuest = true;
}

// Drives the running quest. Clearing startQuest before questSuccessfull ends the countdown and
// keeps the success from being handled a second time.
void QuestManager::update() {
  if (!startQuest) return;
  runCountDown();
  // Free roam has no success: the flag stays raised and nothing happens.
  if (isSuccess && questId >= 0 && questId < kFreeRoam) {
    startQuest = false;
    if (questId == 8 || questId == 9) allowTimer = false;
    questSuccessfull();
    isSuccess = false;
  }
}

void QuestManager::questSuccessfull() {
  // The number comes from the saved position, which questProgression advances only later, so it
  // has to be read at this point.
  if (analytics_) analytics_->logEvent("level success" + std::to_string(savedLevelNumber()));
  startRoutine(successCelebration());
}

// Reaches the success box after about 6 seconds: 2 of pause, one frame and 4 of celebration. It
// does not advance the story; that is left to startNext.
Routine QuestManager::successCelebration() {
  // A breath before the celebration.
  co_await Wait(2.0);
  // The jingle, and the orbiting camera around the winner.
  if (!successSound.empty())
    if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(successSound, 0.8f);
  hideGUI();
  if (CelebrationScript* c = celebrationScript.get()) c->isCelebrate = true;
  story::show(successCam, true);
  // One frame for the celebration camera to take over, then four seconds of it.
  co_await NextFrame();
  co_await Wait(4.0);
  showSuccessBox();
}

// Saves the advance and leaves for level selection. Quest is written here as well as in
// updateLevel, so the position moves on even without a CLProgress, though SavedQuest is then not
// raised. The scene load comes last, after the values the next scene reads have been stored.
void QuestManager::questProgression() {
  if (progress_) progress_->updateLevel(std::string(keys::Quest), questId);
  questId = nextLevelIndex(questId);
  world().prefs().setInt(keys::Quest, questId);
  UpdateScore(kLevelReward);
  world().prefs().setInt(keys::TotalScore, ScorePoints);
  world().scenes().loadScene("CrazyLevelScene");
}

void QuestManager::startNext() {
  if (auto* ads = AdSdkManager::instance(world())) ads->HideNative();
  skipvalue(world()) = 0;
  questProgression();
}

void QuestManager::hideGUI() {
  if (roots_) roots_->disableComponents();
}

// The counterpart of hideGUI, with one step more: the HUD canvas is enabled through the director
// before the components come back.
void QuestManager::showGUI() {
  if (SceneDirector* director = SceneDirector::Instance(world())) director->EnableCanvas_Hud();
  if (roots_) roots_->enableComponents();
}

int64_t QuestManager::savedLevelNumber() const { return levelNumber(world().prefs().getInt(keys::Quest)); }

void QuestManager::setTimeScale(float scale) { world().time().timeScale = scale; }

}  // namespace sd
