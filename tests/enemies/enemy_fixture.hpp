#pragma once
// Enemies in a small world with physics (and a navigation mesh when asked), stepped at 50
// frames a second: a player capsule, brains with their status and capsule, hit templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/ai_set.hpp"
#include "enemies/ai_set_big_enemy.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"
#include "support/live_copies.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 50.0f;

struct EnemyWorld {
  EnemyWorld() : physics(world.addSystem<Physics>(world)) {
    world.addSystem<AnimationSystem>(world);
    // A floor to stand on, its top at height 0.
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {400, 1, 400};
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }

  CharacterStatus& fighter(std::string name, std::string tag, Vec3 at) {
    GameObject& o = world.createObject(std::move(name));
    o.tag = std::move(tag);
    o.transform().setPosition(at);
    o.addComponent<CharacterController>();
    return o.addComponent<CharacterStatus>();
  }
  // A player who survives any number of test hits.
  CharacterStatus& player(Vec3 at) {
    CharacterStatus& s = fighter("Hero", "Player", at);
    s.maxHealth = s.health = 1000000;
    return s;
  }

  // An inactive hit template: a trigger sphere reaching 2 units from the attack point, with a
  // projectile that stays after its hits so that tests can count the copies.
  GameObject& hitTemplate(std::string name) {
    GameObject& o = world.createObject(std::move(name));
    auto& s = o.addComponent<SphereCollider>();
    s.radius = 1.5f;
    s.isTrigger = true;
    o.addComponent<ProjectileStatus>().penetrate = true;
    o.setActive(false);
    return o;
  }

  template <class Brain>
  Brain& enemy(Vec3 at, std::string name = "Thug") {
    CharacterStatus& s = fighter(std::move(name), "Untagged", at);
    s.atk = 10;
    auto& brain = s.gameObject().addComponent<Brain>();
    return brain;
  }

  // Live copies of the template `name`.
  int copiesOf(const std::string& name) const { return test::liveCopies(world, name); }

  World world;
  Physics& physics;
};

}  // namespace sd::test
