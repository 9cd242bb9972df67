#pragma once
// The autoplay bot. Before every frame it looks at what a player would see after the last one:
// the player's and the car's placement, the guidance arrow that is shown and what it points
// at, the buttons that a touch would reach (shown, interactable, on top) and their labels, the
// enemies near the player and the quest's targets, the player's health, whether a full-screen
// advert covers the game and whether the player drives. It answers only with input, queued on
// the world's input as an input script does: axes, keys pressed and released, clicks on
// buttons by path. It never calls a game operation nor writes a field or a saved value; what
// it does, a player can do.
//
// Its rules are general: press the button whose label a player would choose (ACCEPT, OK, x2
// COINS, NEXT, PLAY, the level to play, ...), never those that leave, reset, pay or skip; walk
// along the walkable mesh to the guidance target and drive along it to the car's guidance
// target; fight enemies that come near or that the quest names; wait while cut-scenes,
// conversations and adverts play. A run goes through the levels firstLevel to lastLevel in
// order (then free roam in a whole run) and keeps one result per level; it ends with a failure
// when a level takes longer than levelSeconds of game time, or when nothing moves on for
// stuckSeconds (the reason says what the bot was trying to do).
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/bot_roads.hpp"
#include "platform/core/handle.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class Button;
class CharacterStatus;
class GameObject;
class Navigation;
class QuestManager;
class UiSystem;
class World;

struct BotOptions {
  int firstLevel = 1;  // story levels, 1 to 10
  int lastLevel = 10;
  double freeRoamSeconds = 0;  // game seconds of free roam after the last level; 0: none
  double levelSeconds = 900;   // game seconds a level may take from its button to its success
  double stuckSeconds = 120;   // seconds (unscaled) without progress before giving up
  uint64_t seed = 1;           // the bot's own choices (where to roam)
};

struct BotLevelResult {
  int level = 0;  // 1 to 10; 11 is free roam
  bool success = false;
  double gameSeconds = 0;
  int64_t frames = 0;
  double wallSeconds = 0;
  int coinsBefore = 0, coinsAfter = 0;
  int restarts = 0;           // failures the bot restarted from
  bool doubleReward = false;  // the doubled reward was paid
  std::string why;            // the failure, when not a success
};

class Bot {
 public:
  Bot(World& world, BotOptions options);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Before a frame: looks at the world as the last frame left it and queues this frame's input.
  void act();
  // The run is over: every level played, or one failed.
  bool done() const { return phase_ == Phase::Done; }
  bool failed() const { return failed_; }
  const std::vector<BotLevelResult>& results() const { return results_; }
  // One line per level and a closing summary (printed as the run goes, kept for the caller).
  static std::string line(const BotLevelResult& r);
  std::string summary(double wallSeconds) const;
  // The run was cut short from outside (a frame limit): the level under way fails with `why`.
  void stop(const std::string& why);

 private:
  enum class Phase { Menus, Level, FreeRoam, Done };
  struct Seen;  // what is on screen this frame
  enum class Key : uint8_t { Attack, Kick, Shot, Power, Jump, Count };

  void look(Seen& s);
  void pressButtons(const Seen& s);
  int priorityOf(const Button& b, const GameObject& labelled) const;
  void play(const Seen& s);
  void walkTo(const Seen& s, Vec3 goal, bool direct);
  void drive(const Seen& s, Vec3 goal);
  void fight(const Seen& s, const CharacterStatus& enemy);
  void chooseRoamGoal(double seconds);
  // A way to `goal` into corners_: on foot over the walkable mesh, at the wheel along the
  // streets; again after replanSeconds or when the goal moved.
  bool plan(Vec3 from, Vec3 forward, Vec3 goal, float replanSeconds, bool driving);
  // The point `distance` metres along the planned way, once the corners within `reached` are
  // passed (on foot the corner itself: cutting one walks into the wall it turns round).
  Vec3 lookAhead(Vec3 from, float distance, float reached);
  void steerOnFoot(const GameObject& player, Vec3 toward, float speed);
  void releaseAll();

  void setAxis(int axis, float value);
  void setKey(Key key, bool down);
  void tap(Key key);
  void click(const GameObject& button);
  void progress();
  // A fresh line for `level`, counted from now: frames, game and wall time, coins.
  void startRecord(int level);
  void beginLevel(int level);
  void endLevel(bool success, const std::string& why);
  void fail(const std::string& why);
  double gameTime() const;
  double unscaledTime() const;
  int coins() const;

  World& world_;
  BotOptions options_;
  Navigation* nav_ = nullptr;
  UiSystem* ui_ = nullptr;
  std::mt19937_64 random_;
  Phase phase_ = Phase::Menus;
  bool failed_ = false;
  int wantedLevel_ = 1;  // the level the bot picks next on the level select (11: free roam)

  // The level under way.
  BotLevelResult current_;
  int64_t levelStartFrame_ = 0;
  double levelStartTime_ = 0;
  std::chrono::steady_clock::time_point levelStartWall_;
  bool successShown_ = false;
  bool gameOverShown_ = false;
  std::vector<BotLevelResult> results_;

  // Progress: anything that moves the game on resets the stuck clock.
  double lastProgress_ = 0;
  Handle<GameObject> lastTarget_;
  float bestDistance_ = 0;
  int lastEnemies_ = -1;
  int lastQuestLeft_ = -1;
  bool lastDriving_ = false;
  const char* doing_ = "starting";
  Handle<GameObject> doingObject_;  // what the bot goes for, for the failure line
  float doingDistance_ = -1;        // how far it was, when that counts
  std::string doingWhat() const;

  // Buttons: one click at a time, and none pressed over and over without effect.
  int64_t nextClickFrame_ = 0;
  Handle<Button> lastClicked_;
  int sameClicks_ = 0;
  std::vector<Handle<Button>> ignored_;

  // Held input, so only changes are queued.
  float axes_[3] = {0, 0, 0};  // Horizontal, Vertical, Turn
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool tapped_[static_cast<int>(Key::Count)] = {};
  double nextShot_ = 0, nextPower_ = 0, nextKick_ = 0;

  // Path following, on foot and at the wheel.
  std::vector<Vec3> corners_;
  size_t corner_ = 0;
  Vec3 plannedGoal_;
  double plannedAt_ = -1;
  Vec3 lastPosition_;
  double stillSince_ = 0;
  double unstickUntil_ = 0;
  float unstickSide_ = 1;
  RoadNetwork roads_;
  Handle<QuestManager> roadsOf_;  // the level scene the streets were read from
  std::vector<Handle<GameObject>> roamPoints_;
  Handle<GameObject> roamGoal_;
  double roamUntil_ = 0;
  double freeRoamStart_ = -1;
};

}  // namespace sd
