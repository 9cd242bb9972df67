// The "crowd" workload: N fighters search for a target with an overlap sphere, walk into it
// with character controllers that collide with the floor and with each other, and attack it with
// short-lived trigger projectiles, while the player walks a circle through 50 trigger zones.
// One fixed step of 1/60 s per frame; 60 warm-up frames, then 600 measured ones. With B > 0,
// B crates rest at the far edge of the floor, out of everyone's way (as the city's parked cars
// are): the same fight, in a space whose bodies are simulated.
//
//   crowd_bench N [B]  prints: CROWD_RESULT n=N frames=600 us_per_frame=X zone_enters=E ...
//
// Its own main() (not Google Benchmark's): the workload is one long run with counters to
// compare, not a loop of identical iterations.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using namespace sd;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 9.8f;
constexpr float kCircle = 40;
constexpr int kZones = 50;
constexpr int kWarmup = 60;
constexpr int kFrames = 600;
constexpr int kPlayerLayer = 8, kEnemyLayer = 10;

struct Counters {
  long zoneEnters = 0, zoneExits = 0, zoneOther = 0, attacks = 0, hits = 0, moves = 0, queries = 0,
       results = 0;
} counters;

class Zone : public Component {
 public:
  void onTriggerEnter(Collider& other) override {
    ++(other.gameObject().compareTag(tags::Player) ? counters.zoneEnters : counters.zoneOther);
  }
  void onTriggerExit(Collider& other) override {
    ++(other.gameObject().compareTag(tags::Player) ? counters.zoneExits : counters.zoneOther);
  }
};

class Projectile : public Component {
 public:
  void onTriggerEnter(Collider& other) override {
    if (dead_ || !other.gameObject().compareTag(tags::Player)) return;
    dead_ = true;
    ++counters.hits;
    world().destroy(gameObject());
  }

 protected:
  void fixedUpdate() override {
    if (dead_) return;
    transform().translate(Vec3::forward() * (20 * kDt));
    age_ += kDt;
    if (age_ >= 1.0f) {
      dead_ = true;
      world().destroy(gameObject());
    }
  }

 private:
  float age_ = 0;
  bool dead_ = false;
};

// Walks the circle of radius 40 counter-clockwise at 6 m/s, pulled back onto it if pushed off.
class Walker : public Component {
 protected:
  void start() override { controller_ = gameObject().getComponent<CharacterController>(); }
  void fixedUpdate() override {
    const Vec3 p = transform().position();
    const float length = std::max(std::sqrt(p.x * p.x + p.z * p.z), 0.001f);
    const float rx = p.x / length, rz = p.z / length;
    const float tx = -rz, tz = rx;
    Vec3 horizontal{tx * 6 + rx * (kCircle - length) * 2, 0, tz * 6 + rz * (kCircle - length) * 2};
    horizontal = horizontal.normalized() * 6;
    verticalSpeed_ -= kGravity * kDt;
    controller_->move(Vec3{horizontal.x, verticalSpeed_, horizontal.z} * kDt);
    if (controller_->isGrounded()) verticalSpeed_ = 0;
  }

 private:
  CharacterController* controller_ = nullptr;
  float verticalSpeed_ = 0;
};

class Fighter : public Component {
 protected:
  void start() override {
    controller_ = gameObject().getComponent<CharacterController>();
    physics_ = world().system<Physics>();
  }

  void fixedUpdate() override {
    const Vec3 pos = transform().position();
    // The search of the brain: every player or ally in reach (the index filters by tag), the
    // nearest wins.
    physics_->overlapSphere(pos, 15, search_, found_);
    ++counters.queries;
    counters.results += static_cast<long>(found_.size());
    GameObject* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : found_) {
      GameObject& o = c->gameObject();
      const float d = (o.transform().position() - pos).lengthSquared();
      if (d < best) {
        best = d;
        target = &o;
      }
    }
    if (!target) return;
    if (best > 2.0f * 2.0f) {
      const Vec3 t = target->transform().position();
      const Vec3 flat{t.x - pos.x, 0, t.z - pos.z};
      if (flat.lengthSquared() > 1e-6f) {
        transform().lookAt({t.x, pos.y, t.z});
        const Vec3 heading = flat.normalized();
        velocity_.x = heading.x * 4;
        velocity_.z = heading.z * 4;
      }
      velocity_.y -= kGravity * kDt;
      controller_->move(velocity_ * kDt);
      if (controller_->isGrounded()) velocity_.y = 0;
      ++counters.moves;
    } else if (canAttack_) {
      attack();
    }
  }

 private:
  void attack() {
    canAttack_ = false;
    ++counters.attacks;
    GameObject& shot = world().createObject("Projectile");
    shot.setActive(false);  // comes to life with its fields set
    shot.transform().setPositionAndRotation(transform().position(), transform().rotation());
    auto& sphere = shot.addComponent<SphereCollider>();
    sphere.radius = 0.2f;
    sphere.isTrigger = true;
    shot.addComponent<Projectile>();
    shot.setActive(true);
    startRoutine(cooldown());
  }

  Routine cooldown() {
    co_await Wait(0.8);
    canAttack_ = true;
  }

  CharacterController* controller_ = nullptr;
  Physics* physics_ = nullptr;
  const QueryFilter search_{kAllLayers, {tags::Player, tags::Ally}};
  std::vector<Collider*> found_;
  Vec3 velocity_;
  bool canAttack_ = true;
};

void build(World& world, Physics& physics, int n, int bodies) {
  physics.ignoreLayerCollision(kPlayerLayer, kEnemyLayer);  // the player walks through the crowd

  GameObject& floor = world.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().size = {400, 1, 400};

  GameObject& player = world.createObject("Player");
  player.tag = tags::Player;
  player.layer = kPlayerLayer;
  player.transform().setPosition({kCircle, 1, 0});
  auto& pc = player.addComponent<CharacterController>();
  pc.radius = 0.5f;
  pc.height = 2;
  player.addComponent<Walker>();

  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = side > 0 ? (n + side - 1) / side : 0;
  for (int i = 0; i < n; ++i) {
    GameObject& e = world.createObject("Enemy");
    e.tag = tags::Enemy;
    e.layer = kEnemyLayer;
    e.transform().setPosition({(static_cast<float>(i % side) - static_cast<float>(side - 1) * 0.5f) * 3, 0.9f,
                               (static_cast<float>(i / side) - static_cast<float>(rows - 1) * 0.5f) * 3});
    auto& cc = e.addComponent<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    e.addComponent<Fighter>();
  }

  for (int i = 0; i < bodies; ++i) {
    GameObject& crate = world.createObject("Crate");
    crate.transform().setPosition({190, 0.5f, static_cast<float>(i % 100) * 3 - 150});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
  }

  for (int k = 0; k < kZones; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / kZones;
    GameObject& z = world.createObject("Zone");
    z.setActive(false);
    z.transform().setPosition({std::cos(a) * kCircle, 2, std::sin(a) * kCircle});
    auto& box = z.addComponent<BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    z.addComponent<Zone>();
    z.setActive(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  const int bodies = argc > 2 ? std::atoi(argv[2]) : 0;
  if (n < 0 || bodies < 0 || bodies > 100) {
    std::fprintf(stderr, "usage: crowd_bench N [B] (N >= 0, 0 <= B <= 100)\n");
    return 2;
  }
  World world;
  Physics& physics = world.addSystem<Physics>(world);
  build(world, physics, n, bodies);

  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  std::vector<double> frameUs;
  frameUs.reserve(kFrames);
  for (int frame = 1; frame <= kWarmup + kFrames; ++frame) {
    const auto before = Clock::now();
    world.step(kDt);
    if (frame > kWarmup)
      frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    if (frame == kWarmup) {
      counters = Counters{};
      start = Clock::now();
    }
  }
  const double totalUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  std::vector<double> sorted = frameUs;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "CROWD_RESULT n=%d frames=%d us_per_frame=%.1f zone_enters=%ld zone_exits=%ld attacks=%ld hits=%ld "
      "zone_events_other=%ld enemy_moves=%ld queries=%ld avg_query_results=%.2f frame_median_us=%.0f "
      "frame_p95_us=%.0f frame_max_us=%.0f\n",
      n, kFrames, totalUs / kFrames, counters.zoneEnters, counters.zoneExits, counters.attacks, counters.hits,
      counters.zoneOther, counters.moves, counters.queries,
      counters.queries ? static_cast<double>(counters.results) / static_cast<double>(counters.queries) : 0.0,
      sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back());
  return 0;
}
