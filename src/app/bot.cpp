#include "app/bot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/adsdk/ad_sdk.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/text.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "player/character_status.hpp"
#include "story/guidance.hpp"
#include "story/quest_manager.hpp"
#include "story/saved_state.hpp"
#include "story/scene_parts.hpp"

namespace sd {
namespace {

constexpr const char* kAxisNames[3] = {"Horizontal", "Vertical", "Turn"};
enum { kHorizontal = 0, kVertical = 1, kTurn = 2 };
// The keys a keyboard player fights with (content/input.json): punch, kick, energy shot,
// power punch, jump.
constexpr const char* kKeyNames[] = {"j", "k", "1", "2", "space"};

constexpr int kFreeRoam = 11;
constexpr int64_t kFramesBetweenClicks = 20;  // a third of a second: panels open and close first
constexpr int kClicksWithoutEffect = 4;       // then the button is left alone
constexpr float kEngageDistance = 9;          // an enemy this near is fought first
constexpr float kQuestEnemySearch = 120;      // how far the quest's enemies are looked for
constexpr float kReach = 1.7f;                // metres from an enemy at which blows land
constexpr float kCloseIn = 4;                 // metres: nearer, turn to the enemy before stepping in
constexpr float kFacing = 35;                 // degrees off the enemy at which blows still land
constexpr float kPiF = 3.14159265f;
constexpr float kKeepRight = 3.5f;  // metres right of a street's middle: the inner lane

// The labels a player presses, best first; any other button is left alone (leaving, resetting,
// paying, rating, sharing, skipping a level, pausing).
struct Rule {
  std::string_view label;
  int priority;
};
constexpr Rule kLabelRules[] = {
    {"ACCEPT", 100}, {"OK", 90},    {"X2 COINS", 85}, {"NEXT", 80},     {"RESUME", 75}, {"PLAY", 70},
    {"UPLOAD", 65},  {"BUY", 65},   {"SNAP", 65},     {"CLICK", 65},    {"SHOOT", 65},  {"TAKE PHOTO", 65},
    {"PHOTO", 65},   {"DANCE", 65}, {"START", 65},    {"CONTINUE", 65}, {"CLOSE", 40},  {"LATER", 40},
    {"X", 40},       {"NO", 30},    {"RESTART", 20},
};
// Buttons without a label (pictures) by what their object is called.
constexpr Rule kNameRules[] = {{"upload", 65}, {"shutter", 65}, {"cambutton", 65}, {"buy", 65}, {"snap", 65}};

bool sameLabel(std::string_view text, std::string_view label) {
  // Case and the line breaks of a two-line label do not count.
  size_t i = 0;
  for (char c : text) {
    if (c == '\n' || c == '\r') c = ' ';
    if (i >= label.size() || std::toupper(static_cast<unsigned char>(c)) != label[i]) return false;
    ++i;
  }
  return i == label.size();
}

// A whole number label ("7"), or -1.
int levelLabel(std::string_view text) {
  if (text.empty() || text.size() > 2) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees from heading `forward` to direction `to` about +Y, positive to the right (towards +X
// from +Z), in -180..180.
float signedAngle(Vec3 forward, Vec3 to) {
  const float a = std::atan2(forward.x, forward.z), b = std::atan2(to.x, to.z);
  float d = (b - a) * 180.0f / kPiF;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

template <class T>
bool shown(const Handle<T>& h) {
  const T* c = h.get();
  return c && c->gameObject().activeInHierarchy();
}

}  // namespace

struct Bot::Seen {
  bool covered = false;  // a full-screen advert is on screen
  float timeScale = 1;
  QuestManager* quest = nullptr;
  bool success = false, gameOver = false;
  bool controls = false;  // the HUD or the car controls are shown: the player is in play
  bool driving = false;
  GameObject* player = nullptr;
  CarController* car = nullptr;
  GameObject* target = nullptr;  // what the shown guidance arrow points at
  const CharacterStatus* nearEnemy = nullptr;
  float nearDistance = 0;
  const CharacterStatus* questEnemy = nullptr;
  float questDistance = 0;
  int enemies = 0;    // live enemies in play
  int questLeft = 0;  // the quest's remaining counts
  Button* best = nullptr;
  int bestPriority = 0;
};

Bot::Bot(World& world, BotOptions options)
    : world_(world),
      options_(options),
      nav_(world.system<Navigation>()),
      ui_(world.system<UiSystem>()),
      random_(options.seed),
      wantedLevel_(options.firstLevel) {
  corners_.reserve(256);
  ignored_.reserve(16);
  results_.reserve(12);
}

Bot::~Bot() = default;

double Bot::gameTime() const { return world_.time().time; }
double Bot::unscaledTime() const { return world_.time().unscaledTime; }
int Bot::coins() const { return world_.prefs().getInt("TotalScore"); }

// --- looking -----------------------------------------------------------------------------------

void Bot::look(Seen& s) {
  s.timeScale = world_.time().timeScale;
  if (const AdSdk* ads = world_.system<AdSdk>()) s.covered = ads->display().fullscreen.visible;

  // The buttons a touch would reach: shown, interactable, and on top at their centre.
  if (ui_) {
    world_.forEachObjectOfType<Button>([&](Button& b) {
      if (!b.interactable || !b.isActiveAndEnabled() || !b.rectTransform().laidOut()) return;
      if (ui_->targetAt(b.rectTransform().screenRect().center()) != &b) return;
      for (const auto& i : ignored_)
        if (i.get() == &b) return;
      const int p = priorityOf(b, b.gameObject());
      if (p > s.bestPriority) {
        s.bestPriority = p;
        s.best = &b;
      }
    });
  }

  s.quest = QuestManager::Instance(world_);
  QuestManager* q = s.quest;
  if (!q || !q->gameObject().activeInHierarchy()) {
    s.quest = nullptr;
    return;
  }
  if (roadsOf_.get() != q) {  // a new level scene: read its streets once
    roadsOf_ = Handle<QuestManager>(q);
    roads_.build(world_);
    roamPoints_.clear();
  }
  s.success = shown(q->successBox);
  s.gameOver = shown(q->gameOver) || shown(q->SkipWindow);
  s.driving = SceneDirector::car(world_);
  if (SceneDirector* d = SceneDirector::Instance(world_)) {
    const Canvas* hud = d->hudCanvas();
    const Canvas* carControls = d->carControls();
    s.controls =
        (hud && hud->isActiveAndEnabled()) || (s.driving && carControls && carControls->isActiveAndEnabled());
  }
  s.car = s.driving ? CarController::current(world_) : nullptr;
  GameObject* player = nullptr;
  world_.forEachObjectOfType<CharacterStatus>([&](CharacterStatus& c) {
    if (!player && c.gameObject().compareTag(tags::Player)) player = &c.gameObject();
  });
  s.player = player;

  // The arrow a player sees: the one whose model is shown.
  world_.forEachObjectOfType<arrow>([&](arrow& a) {
    if (s.target) return;
    const Transform& t = a.transform();
    if (t.childCount() == 0 || !t.child(0)->gameObject().activeInHierarchy()) return;
    if (GameObject* target = a.target.get()) s.target = target;
  });

  // Enemies: the nearest in play, and the nearest that the quest still asks for.
  const Vec3 from = s.car ? s.car->transform().position() : player ? player->transform().position() : Vec3{};
  for (size_t i = 0; i < q->Amount.size() && i < q->target.size(); ++i)
    s.questLeft += std::max(0, q->Amount[i]);
  if (!player && !s.car) return;
  world_.forEachObjectOfType<CharacterStatus>([&](CharacterStatus& c) {
    const GameObject& o = c.gameObject();
    if (c.dead || c.health <= 0 || !o.compareTag(tags::Enemy)) return;
    ++s.enemies;
    const float d = flatDistance(o.transform().position(), from);
    if (!s.nearEnemy || d < s.nearDistance) {
      s.nearEnemy = &c;
      s.nearDistance = d;
    }
    if (d > kQuestEnemySearch) return;
    bool named = false;
    for (size_t i = 0; i < q->target.size() && i < q->Amount.size() && !named; ++i)
      named = q->Amount[i] > 0 && q->target[i] == o.name;
    if (named && (!s.questEnemy || d < s.questDistance)) {
      s.questEnemy = &c;
      s.questDistance = d;
    }
  });
}

int Bot::priorityOf(const Button& b, const GameObject& o) const {
  const Text* label = o.getComponentInChildren<Text>();
  if (label && !label->text.empty()) {
    const int level = levelLabel(label->text);
    if (level > 0) return level == wantedLevel_ && phase_ == Phase::Menus ? 60 : 0;
    if (sameLabel(label->text, "FREE ROAM"))
      return wantedLevel_ == kFreeRoam && phase_ == Phase::Menus ? 60 : 0;
    for (const Rule& r : kLabelRules)
      if (sameLabel(label->text, r.label)) return r.priority;
    return 0;
  }
  (void)b;
  for (const Rule& r : kNameRules)
    if (containsNoCase(o.name, r.label)) return r.priority;
  return 0;
}

// --- acting ------------------------------------------------------------------------------------

void Bot::act() {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (tapped_[k]) {
      tapped_[k] = false;
      setKey(static_cast<Key>(k), false);
    }
  if (phase_ == Phase::Done) return;
  if (lastProgress_ == 0) lastProgress_ = unscaledTime();

  Seen s;
  look(s);
  if (s.covered) {  // an advert: nothing of the game can be touched until it closes
    releaseAll();
    progress();
    return;
  }

  // Level bookkeeping: the success screen, then the level select again, ends a level.
  if (phase_ == Phase::Level) {
    if (s.success && !successShown_) {
      successShown_ = true;
      progress();
    }
    if (s.gameOver && !gameOverShown_) {
      gameOverShown_ = true;
      ++current_.restarts;
      progress();
    }
    if (!s.gameOver) gameOverShown_ = false;
    if (!s.quest && successShown_) {
      endLevel(true, "");
      return;
    }
    if (gameTime() - levelStartTime_ > options_.levelSeconds) {
      fail(fmt::format("level {} did not end in success within {:.0f} s of game time ({} {})", current_.level,
                       options_.levelSeconds, doing_, doingWhat()));
      return;
    }
  }
  if (phase_ == Phase::FreeRoam && s.quest && s.controls && freeRoamStart_ < 0) freeRoamStart_ = gameTime();
  if (phase_ == Phase::FreeRoam && freeRoamStart_ >= 0 &&
      gameTime() - freeRoamStart_ >= options_.freeRoamSeconds) {
    endLevel(true, "");
    return;
  }

  pressButtons(s);
  if (s.quest && s.controls && s.timeScale > 0 && !s.success && !s.gameOver)
    play(s);
  else {
    releaseAll();
    if (!s.best) {
      doing_ =
          s.quest
              ? "waiting: no controls are shown (a cut-scene, a conversation or a panel that does not end)"
              : "waiting: no button to press";
      doingObject_ = {};
    }
  }

  if (unscaledTime() - lastProgress_ > options_.stuckSeconds)
    fail(fmt::format("stuck for {:.0f} s: {}{}{}", options_.stuckSeconds, doing_,
                     doingObject_.get() ? " " : "", doingWhat()));
}

void Bot::pressButtons(const Seen& s) {
  const int64_t frame = static_cast<int64_t>(world_.time().frameCount);
  if (!s.best || frame < nextClickFrame_) return;
  Button* b = s.best;
  if (lastClicked_.get() == b) {
    if (++sameClicks_ >= kClicksWithoutEffect) {
      if (ignored_.size() < ignored_.capacity()) ignored_.push_back(Handle<Button>(b));
      sameClicks_ = 0;
      return;
    }
  } else {
    sameClicks_ = 0;
    lastClicked_ = Handle<Button>(b);
    progress();
  }
  // A level begins with the press of its button on the level select.
  const Text* label = b->gameObject().getComponentInChildren<Text>();
  if (phase_ == Phase::Menus && label) {
    const int level = levelLabel(label->text);
    if (level > 0 && level == wantedLevel_) beginLevel(level);
    if (level < 0 && wantedLevel_ == kFreeRoam && sameLabel(label->text, "FREE ROAM")) beginLevel(kFreeRoam);
  }
  click(b->gameObject());
  nextClickFrame_ = frame + kFramesBetweenClicks;
  doing_ = "pressing the buttons on screen";
  doingObject_ = Handle<GameObject>(&b->gameObject());
  doingDistance_ = -1;
}

void Bot::play(const Seen& s) {
  // Progress is what a player would call it: a new guidance target, a target come nearer,
  // an enemy down, getting in or out of the car.
  if (s.target != lastTarget_.get()) {
    lastTarget_ = Handle<GameObject>(s.target);
    bestDistance_ = 1e9f;
    progress();
  }
  if (s.enemies != lastEnemies_ || s.questLeft != lastQuestLeft_ || s.driving != lastDriving_) {
    lastEnemies_ = s.enemies;
    lastQuestLeft_ = s.questLeft;
    lastDriving_ = s.driving;
    progress();
  }

  if (s.driving) {
    releaseAll();
    if (!s.car) {
      doing_ = "driving, but no car is driven";
      return;
    }
    GameObject* goal = s.target;
    if (!goal && phase_ == Phase::FreeRoam) goal = roamGoal_.get();
    if (!goal && phase_ == Phase::FreeRoam) {
      chooseRoamGoal(60);
      goal = roamGoal_.get();
    }
    if (!goal) {
      doing_ = "driving with no guidance target";
      doingObject_ = {};
      setAxis(kVertical, 0);
      setAxis(kHorizontal, 0);
      return;
    }
    if (phase_ == Phase::FreeRoam && goal == roamGoal_.get() &&
        (gameTime() > roamUntil_ ||
         flatDistance(goal->transform().position(), s.car->transform().position()) < 12)) {
      roamGoal_ = {};
      progress();
    }
    doing_ = "driving to the guidance target";
    doingObject_ = Handle<GameObject>(goal);
    doingDistance_ = flatDistance(goal->transform().position(), s.car->transform().position());
    drive(s, goal->transform().position());
    return;
  }
  if (!s.player) {
    releaseAll();
    doing_ = "looking for the player";
    return;
  }
  const Vec3 at = s.player->transform().position();
  // Fight what comes near first, then follow the guidance, then hunt the quest's enemies.
  if (s.nearEnemy && s.nearDistance < kEngageDistance) {
    fight(s, *s.nearEnemy);
    return;
  }
  if (GameObject* t = s.target) {
    const float d = flatDistance(at, t->transform().position());
    if (d + 1.0f < bestDistance_) {
      bestDistance_ = d;
      progress();
    }
    setKey(Key::Attack, false);
    doing_ = "walking to the guidance target";
    doingObject_ = Handle<GameObject>(t);
    doingDistance_ = d;
    walkTo(s, t->transform().position(), false);
    return;
  }
  if (s.questEnemy) {
    fight(s, *s.questEnemy);
    return;
  }
  if (s.nearEnemy && s.nearDistance < kQuestEnemySearch) {
    fight(s, *s.nearEnemy);
    return;
  }
  if (phase_ == Phase::FreeRoam) {
    if (!roamGoal_.get() || gameTime() > roamUntil_) chooseRoamGoal(45);
    if (GameObject* g = roamGoal_.get()) {
      doing_ = "roaming";
      walkTo(s, g->transform().position(), false);
      return;
    }
  }
  releaseAll();
  doing_ = "waiting: no guidance target and no enemy to fight";
  doingObject_ = {};
}

void Bot::chooseRoamGoal(double seconds) {
  // The traffic's way points: places on the streets all over the city. Listed once a visit.
  if (roamPoints_.empty())
    for (GameObject* o : world_.findGameObjectsWithTag(tags::WayPoint))
      roamPoints_.push_back(Handle<GameObject>(o));
  if (roamPoints_.empty()) return;
  roamGoal_ = roamPoints_[std::uniform_int_distribution<size_t>(0, roamPoints_.size() - 1)(random_)];
  roamUntil_ = gameTime() + seconds;
  progress();
}

// --- on foot -------------------------------------------------------------------------------

bool Bot::plan(Vec3 from, Vec3 forward, Vec3 goal, float replanSeconds, bool driving) {
  const double now = gameTime();
  if (plannedAt_ >= 0 && now - plannedAt_ < replanSeconds && flatDistance(goal, plannedGoal_) < 1.5f &&
      !corners_.empty())
    return true;
  plannedAt_ = now;
  plannedGoal_ = goal;
  bool partial = false;
  corner_ = 1;
  if (driving && !roads_.empty()) {
    roads_.route(from, forward, goal, kKeepRight, corners_);
    return true;
  }
  if (!nav_ || !nav_->findPath(from, goal, corners_, partial)) {
    corners_.clear();
    return false;
  }
  return true;
}

Vec3 Bot::lookAhead(Vec3 from, float distance, float reached) {
  // Drop the corners already reached, then march along the rest.
  while (corner_ + 1 < corners_.size() && flatDistance(from, corners_[corner_]) < reached) ++corner_;
  if (corner_ >= corners_.size()) return corners_.empty() ? from : corners_.back();
  if (distance <= 0) return corners_[corner_];
  Vec3 at = from;
  for (size_t i = corner_; i < corners_.size(); ++i) {
    const float d = flatDistance(at, corners_[i]);
    if (d >= distance) {
      const float k = distance / d;
      return at + (corners_[i] - at) * k;
    }
    distance -= d;
    at = corners_[i];
  }
  return corners_.back();
}

void Bot::steerOnFoot(const GameObject& player, Vec3 toward, float speed) {
  const Vec3 at = player.transform().position();
  Vec3 dir = toward - at;
  dir.y = 0;
  if (std::hypot(dir.x, dir.z) < 0.05f) {
    setAxis(kHorizontal, 0);
    setAxis(kVertical, 0);
    setAxis(kTurn, 0);
    return;
  }
  const float err = signedAngle(player.transform().forward(), dir);
  // The wish direction is turned by the player's heading: move straight at the point whatever
  // the heading, and turn the view towards it meanwhile.
  const float rad = err * kPiF / 180.0f;
  setAxis(kHorizontal, std::sin(rad) * speed);
  setAxis(kVertical, std::cos(rad) * speed);
  setAxis(kTurn, std::fabs(err) < 4 ? 0.0f : std::clamp(err / 30.0f, -1.0f, 1.0f));
}

void Bot::walkTo(const Seen& s, Vec3 goal, bool direct) {
  const GameObject& player = *s.player;
  const Vec3 at = player.transform().position();
  const double now = gameTime();
  // Not moving while meaning to: jump and side-step a moment.
  if (flatDistance(at, lastPosition_) > 0.5f) {
    lastPosition_ = at;
    stillSince_ = now;
  } else if (now - stillSince_ > 2.0 && now > unstickUntil_) {
    unstickUntil_ = now + 1.0;
    unstickSide_ = -unstickSide_;
    tap(Key::Jump);
    plannedAt_ = -1;
    stillSince_ = now;
  }
  Vec3 aim = goal;
  if (!direct && plan(at, player.transform().forward(), goal, 1.0f, false)) aim = lookAhead(at, 0.0f, 0.5f);
  if (now < unstickUntil_) {
    const Vec3 f = player.transform().forward();
    aim = at + Vec3{f.z * unstickSide_, 0, -f.x * unstickSide_} * 3.0f + f;
  }
  steerOnFoot(player, aim, 1.0f);
}

void Bot::fight(const Seen& s, const CharacterStatus& enemy) {
  const GameObject& player = *s.player;
  const Vec3 at = player.transform().position();
  const Vec3 e = enemy.transform().position();
  const float d = flatDistance(at, e);
  doing_ = "fighting";
  doingObject_ = Handle<GameObject>(&enemy.gameObject());
  doingDistance_ = d;
  const double now = gameTime();
  const float err = signedAngle(player.transform().forward(), e - at);
  const bool facing = std::fabs(err) < kFacing;
  if (d > kCloseIn) {
    setKey(Key::Attack, false);
    walkTo(s, e, d < 6);
    if (d < 14 && now > nextShot_ && std::fabs(err) < 10) {  // the energy shot
      tap(Key::Shot);
      nextShot_ = now + 5;
    }
    return;
  }
  // Close by: turn on the spot to face the enemy, then step straight in and hit. Walking while
  // turning would circle an enemy that stands just out of reach (the gangs wait about 2 m off).
  setAxis(kHorizontal, 0);
  setAxis(kVertical, facing && d > kReach ? 1.0f : 0.0f);
  setAxis(kTurn, std::fabs(err) < 4 ? 0.0f : std::clamp(err / 30.0f, -1.0f, 1.0f));
  setKey(Key::Attack, facing && d <= kReach);
  if (facing && d <= kReach && now > nextKick_) {  // the kick and the power punch now and then
    tap(Key::Kick);
    nextKick_ = now + 2.5;
  }
  if (facing && d <= kReach && now > nextPower_) {
    tap(Key::Power);
    nextPower_ = now + 6;
  }
}

// --- at the wheel ----------------------------------------------------------------------------

void Bot::drive(const Seen& s, Vec3 goal) {
  const CarController& car = *s.car;
  const Vec3 at = car.transform().position();
  const double now = gameTime();
  const float speed = car.speedKmh / 3.6f;  // m/s along the car, negative backwards
  const float toGoal = flatDistance(at, goal);
  if (toGoal + 1.0f < bestDistance_) {
    bestDistance_ = toGoal;
    progress();
  }
  // Stuck against something: back off a moment, steering the other way.
  if (now < unstickUntil_) {
    setAxis(kVertical, -1);
    setAxis(kHorizontal, unstickSide_);
    return;
  }
  Vec3 aim = goal;
  if (toGoal > 20 && plan(at, car.transform().forward(), goal, 1.5f, true))
    aim = lookAhead(at, std::clamp(6.0f + std::fabs(speed) * 0.6f, 6.0f, 18.0f), 2.0f);
  const float err = signedAngle(car.transform().forward(), aim - at);
  const float steer = std::clamp(err / 30.0f, -1.0f, 1.0f);
  float wanted = std::fabs(err) > 25 ? 6.0f : 13.0f;
  float throttle = speed < wanted - 1 ? 1.0f : speed > wanted + 2 ? -0.6f : 0.25f;
  if (std::fabs(err) > 100 && speed < 4) throttle = 0.6f;  // a tight turn from slow
  setAxis(kVertical, throttle);
  setAxis(kHorizontal, steer);
  if (throttle > 0.5f && std::fabs(speed) < 0.7f) {
    if (now - stillSince_ > 1.5) {
      unstickUntil_ = now + 1.5;
      unstickSide_ = steer > 0 ? -1.0f : 1.0f;
      stillSince_ = now;
      plannedAt_ = -1;
    }
  } else {
    stillSince_ = now;
  }
}

// --- input -----------------------------------------------------------------------------------

void Bot::setAxis(int axis, float value) {
  // Steps of 1/32: changes too small to matter queue nothing, and a recording stays short.
  value = std::round(std::clamp(value, -1.0f, 1.0f) * 32.0f) / 32.0f;
  if (value == axes_[axis]) return;
  axes_[axis] = value;
  InputEvent e;
  e.kind = InputEvent::Kind::Axis;
  e.name = kAxisNames[axis];
  e.value = value;
  world_.input().queue(std::move(e));
}

void Bot::setKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  if (keys_[k] == down) return;
  keys_[k] = down;
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.name = kKeyNames[k];
  world_.input().queue(std::move(e));
}

void Bot::tap(Key key) {
  if (keys_[static_cast<int>(key)]) return;
  setKey(key, true);
  tapped_[static_cast<int>(key)] = true;  // released on the next frame
}

void Bot::releaseAll() {
  for (int a = 0; a < 3; ++a) setAxis(a, 0);
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (!tapped_[k]) setKey(static_cast<Key>(k), false);
}

void Bot::click(const GameObject& button) {
  InputEvent e;
  e.kind = InputEvent::Kind::Click;
  e.name = button.path();
  world_.input().queue(std::move(e));
}

std::string Bot::doingWhat() const {
  // Built only for the failure line: while the bot plays it keeps a handle and a number.
  const GameObject* o = doingObject_.get();
  if (!o) return "";
  return doingDistance_ >= 0 ? fmt::format("'{}' ({:.0f} m away)", o->path(), doingDistance_)
                             : fmt::format("'{}'", o->path());
}

// --- the run ---------------------------------------------------------------------------------

void Bot::progress() { lastProgress_ = unscaledTime(); }

void Bot::startRecord(int level) {
  current_ = {};
  current_.level = level;
  current_.coinsBefore = coins();
  levelStartFrame_ = static_cast<int64_t>(world_.time().frameCount);
  levelStartTime_ = gameTime();
  levelStartWall_ = std::chrono::steady_clock::now();
}

void Bot::beginLevel(int level) {
  phase_ = level == kFreeRoam ? Phase::FreeRoam : Phase::Level;
  startRecord(level);
  successShown_ = gameOverShown_ = false;
  freeRoamStart_ = -1;
  lastTarget_ = {};
  lastEnemies_ = lastQuestLeft_ = -1;
  ignored_.clear();
  progress();
}

void Bot::endLevel(bool success, const std::string& why) {
  current_.success = success;
  current_.why = why;
  current_.gameSeconds = gameTime() - levelStartTime_;
  current_.frames = static_cast<int64_t>(world_.time().frameCount) - levelStartFrame_;
  current_.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStartWall_).count();
  current_.coinsAfter = coins();
  current_.doubleReward = success && current_.level != kFreeRoam &&
                          current_.coinsAfter - current_.coinsBefore >= 2 * kLevelReward;
  results_.push_back(current_);
  std::printf("%s\n", line(current_).c_str());
  std::fflush(stdout);
  releaseAll();
  ignored_.clear();
  progress();
  if (!success) {
    failed_ = true;
    phase_ = Phase::Done;
    return;
  }
  const int finished = current_.level;
  if (finished == kFreeRoam || (finished >= options_.lastLevel && options_.freeRoamSeconds <= 0)) {
    phase_ = Phase::Done;
    return;
  }
  wantedLevel_ = finished >= options_.lastLevel ? kFreeRoam : finished + 1;
  phase_ = Phase::Menus;
}

void Bot::fail(const std::string& why) {
  if (phase_ == Phase::Menus) startRecord(wantedLevel_);  // failed on the way to the level
  endLevel(false, why);
}

void Bot::stop(const std::string& why) {
  if (phase_ != Phase::Done) fail(why);
}

std::string Bot::line(const BotLevelResult& r) {
  const std::string name =
      r.level == kFreeRoam ? std::string("free roam") : fmt::format("level {:>2}", r.level);
  std::string out =
      fmt::format("bot: {}  {:<7}  game {:7.1f} s  frames {:7}  wall {:6.2f} s  coins {:5} ({:+})", name,
                  r.success ? "success" : "FAILED", r.gameSeconds, r.frames, r.wallSeconds, r.coinsAfter,
                  r.coinsAfter - r.coinsBefore);
  if (r.doubleReward) out += "  doubled";
  if (r.restarts) out += fmt::format("  restarts {}", r.restarts);
  if (!r.success) out += "\nbot: level " + std::to_string(r.level) + ": " + r.why;
  return out;
}

std::string Bot::summary(double wallSeconds) const {
  double game = 0;
  int passed = 0, levels = 0;
  for (const auto& r : results_) {
    game += r.gameSeconds;
    if (r.level != kFreeRoam) {
      ++levels;
      passed += r.success;
    }
  }
  const int64_t all = static_cast<int64_t>(world_.time().frameCount);
  return fmt::format(
      "bot: {} of {} levels in success{}; game {:.1f} s, {} frames, wall {:.1f} s, {:.0f} frames per wall "
      "second; "
      "coins {}, \"Quest\" {}, \"SavedQuest\" {}",
      passed, levels, failed_ ? " (FAILED)" : "", game, all, wallSeconds,
      wallSeconds > 0 ? all / wallSeconds : 0.0, coins(), world_.prefs().getInt("Quest"),
      world_.prefs().getInt("SavedQuest"));
}

}  // namespace sd
