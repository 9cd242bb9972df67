// The real combat brain at scale: N enemies around one player and two allies detect them,
// walk into them with character controllers and attack with short-lived hits, on a floor.
// One frame of 1/50 s per iteration, after two seconds of warm-up in which every brain wakes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "enemies/ai_set.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/destroy_object.hpp"
#include "player/projectile_status.hpp"

namespace {

using namespace sd;

constexpr float kDt = 1.0f / 50.0f;

CharacterStatus& fighter(World& w, const char* name, const char* tag, Vec3 at) {
  GameObject& o = w.createObject(name);
  o.tag = tag;
  o.transform().setPosition(at);
  o.addComponent<CharacterController>();
  return o.addComponent<CharacterStatus>();
}

void BM_EnemiesFighting(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  world.addSystem<Physics>(world);
  GameObject& floor = world.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().size = {1000, 1, 1000};
  for (const auto& [name, tag, x] :
       {std::tuple{"Hero", "Player", 0.0f}, {"Ally1", "Ally", 3.0f}, {"Ally2", "Ally", -3.0f}}) {
    CharacterStatus& s = fighter(world, name, tag, {x, 1, 0});
    s.maxHealth = s.health = 1 << 30;  // the fight goes on for the whole run
  }
  GameObject& punch = world.createObject("Punch");
  punch.addComponent<SphereCollider>().isTrigger = true;
  punch.addComponent<ProjectileStatus>();
  punch.addComponent<DestroyObjectC>().duration = 0.2f;
  punch.setActive(false);
  // A ring of rings, each enemy within detection range of someone on the player's side.
  for (int i = 0; i < n; ++i) {
    const float a = 2.399963f * static_cast<float>(i);  // golden angle: an even spread
    const float r = 4.0f + 10.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(n));
    CharacterStatus& s = fighter(world, "Thug", "Untagged", {r * std::cos(a), 1, r * std::sin(a)});
    s.atk = 5;
    auto& brain = s.gameObject().addComponent<AIsetC>();
    brain.bulletPrefab = &punch;
  }
  for (int i = 0; i < 100; ++i) world.step(kDt);
  for (auto _ : state) world.step(kDt);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EnemiesFighting)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
