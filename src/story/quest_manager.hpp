#pragma once
// The quest controller: the level's single authority in the city scene. One class whose
// duties are split over four files: loading, counting and success (quest_manager.cpp), the
// count-down, coins, target panel and stars (quest_scoring.cpp), the screens that frame a
// level (quest_screens.cpp), and its description for scene files (quest_manager_fields.cpp).
//
// It sits on the level's controller object beside Quests, CLProgress, Tutorials, dogsactive
// and UsefulFunctions and finds the first four there (the scene roots and the director through
// their bases in scene_parts.hpp).
#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/reflect.hpp"
#include "story/shared_array.hpp"

namespace sd {

class AudioSource;
class CelebrationScript;
class CLProgress;
class EventAnalytics;
class Image;
class Quests;
class Text;
class Tutorials;
class SceneRoots;

class QuestManager : public Component {
 public:
  // The scene's controller, looked up by type on first use and again once the cached one
  // was destroyed; null when the world has none.
  static QuestManager* Instance(World& world);
  // Failures since the player last left a level through success or Home. Run-wide: it
  // survives the reload of a restart, so the failure after a restart offers the skip at once.
  static int& skipvalue(World& world);

  // --- quest loading and counting ------------------------------------------------------------
  int questId = 0;
  // The loaded quest's target names and remaining counts: the arrays of Quests themselves.
  SharedArray<std::string> target;
  SharedArray<int32_t> Amount;
  bool startQuest = false;  // the per-frame update does nothing else while false
  bool isSuccess = false;   // raised by the story, consumed by the update
  // Level n uses group n + 1.
  Handle<GameObject> zone1enemies, zone2enemies, zone3enemies, zone4enemies, zone5enemies, zone6enemies,
      zone7enemies, zone8enemies, zone9enemies, zone10enemies;
  Handle<GameObject> Enemies;
  // Entry n is the start point of level n; entry 5 also serves free roam.
  std::vector<Handle<GameObject>> zonePositions;
  // By the chosen character, gameplay::count.
  std::vector<Handle<GameObject>> players;
  Handle<GameObject> CutSceneCam;
  Handle<CelebrationScript> celebrationScript;
  Handle<GameObject> successCam;
  AudioClip successSound;
  bool death = false;

  // --- count-down, coins, target panel, stars ------------------------------------------------
  int timerCount = 140;     // seconds left
  bool allowTimer = false;  // set in the scene for timed levels
  Handle<Text> timerText;
  Handle<Image> gameOverPanel;  // banner with "GameOver_Open"/"GameOver_Close" and a text
  int TotalScore = 0;           // the balance as this level knows it
  int ScorePoints = 0;          // the balance saved when the level is completed
  Handle<Text> ScoreText;
  Handle<GameObject> ConfirmPanell;
  Handle<GameObject> Doublereward;
  Handle<Image> panel;  // the target panel
  // One icon per possible target, named exactly like it, with a text child for the count.
  std::vector<Handle<GameObject>> animals = std::vector<Handle<GameObject>>(3);
  Vec3 pivot;
  float pivotPoint = 190.13f;  // vertical position of the icon placed last
  Handle<AudioSource> Starss;
  Handle<GameObject> star1, star2, star3;
  Handle<GameObject> Blackstar1, Blackstar2, Blackstar3;

  // --- screens -------------------------------------------------------------------------------
  Handle<Image> pauseWindow;
  bool showWindow = false;  // the pause menu is open
  Handle<GameObject> Joystick;
  Handle<Image> infoBox;  // its first child text holds the statement
  Handle<GameObject> info;
  Handle<Image> questInfoPanel;
  Handle<Image> gameOver;
  Handle<Image> SkipWindow;
  Handle<Image> RateUSOnFailed;
  Handle<Image> rateBox;
  Handle<Image> successBox;
  Handle<GameObject> autocar;
  std::vector<Handle<GameObject>> playerList = std::vector<Handle<GameObject>>(3);
  Handle<GameObject> player;
  AudioClip failureSound;

  // --- loading and counting ------------------------------------------------------------------
  void setQuestID(int id);
  int getQuestID() const { return questId; }
  bool questStarted() const { return startQuest; }
  const SharedArray<std::string>& getTargets() const { return target; }
  const SharedArray<int32_t>& getTargetsAmount() const { return Amount; }
  void getQuest(int id);
  void targetKilled(GameObject* deadtarget);
  void reached(const std::string& targetName);
  void consumed(const std::string& targetName);
  void questSuccessfull();
  void questProgression();
  void startNext();
  void hideGUI();
  void showGUI();

  // --- count-down, coins, target panel, stars ------------------------------------------------
  void ShowScore();
  void UpdateScore(int scr);
  void DoubleScore();
  void DualScore();
  void closepanell();
  void showTargets();
  void setPanel(float pivotY);
  void TimeUp();
  void staranimation();

  // --- screens -------------------------------------------------------------------------------
  void showInfoBox(const std::string& statement, int quest);
  void StartOk();
  void PauseMenu();
  void Resume();
  void OpenInfoPanel();
  void CloseInfoPanel();
  void GameOver();
  void showGameOver();
  void SkipNo();
  void SkipWatchVideo();
  void Restart();
  void Home();
  void Revive();
  void RateusPanel();
  void ResumeRateusFailed();
  void RateUs();
  void showSuccessBox();
  void hideSuccessStartNext();
  void HomeSuccess();
  void GameComplete();
  void SendActionButtonPressedEvent(const std::string& buttonName);

  static void describe(Describer<QuestManager>& d);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  // Leaving the game during play opens the pause menu, which the player closes on return.
  void onApplicationFocus(bool hasFocus) override;
  void onApplicationPause(bool paused) override;
  // A level left with its pause menu open gives the sound back.
  void onDestroy() override;

 private:
  // Timed sequences, each the numbered steps of its rule.
  // The open pause menu holds every sound, which goes on where it stopped when the menu closes.
  void holdSound(bool held);
  Routine freeRoamIntroduction();
  Routine finisher();
  Routine successCelebration();
  Routine timerTick();
  Routine timeUpSequence();
  Routine starSequence();
  Routine closingMessage();

  void pauseWhileAway();
  void runCountDown();
  // Lowers every entry named `name` that is above 0 and shows the new count on its icon.
  void countTarget(const std::string& name);
  void showCount(const std::string& name, int32_t amount);
  GameObject* chosenPlayer() const;
  GameObject* chosenOf(const std::vector<Handle<GameObject>>& list) const;
  // Story position + 1, the level number of the analytics events.
  int64_t savedLevelNumber() const;
  // True the first time a level-leaving operation asks: a level is left once, however often
  // its buttons are tapped before the scene goes.
  bool beginLeaving();
  void sendLevelEvent(const char* param);
  void setBanner(std::string_view text);
  void playBanner(const char* clip);
  void setTimeScale(float scale);

  Handle<Quests> quests_;
  Handle<CLProgress> progress_;
  Handle<Tutorials> tutorials_;
  Handle<SceneRoots> roots_;
  EventAnalytics* analytics_ = nullptr;
  bool leaving_ = false;  // a scene load that leaves the level was requested
};

}  // namespace sd
