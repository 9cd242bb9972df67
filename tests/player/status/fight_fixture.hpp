#pragma once
// Fighters in a small world stepped at a fixed frame time: either built in code, or the
// "Fight" fixture scene (a level controller counting two thugs, the hero, two thugs and the
// templates of a dead body, a popup and a spark).
#include <gtest/gtest.h>

#include <string>

#include "platform/actionkit/skill_window.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/gui.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 50.0f;

struct FightWorld {
  FightWorld()
      : world(WorldConfig{"tests/fixtures/player/content"}), physics(world.addSystem<Physics>(world)) {
    world.addSystem<AnimationSystem>(world);
    world.addSystem<Gui>();
  }
  void loadFight() {
    world.scenes().loadScene("Fight");
    step(2);  // loaded at the end of the first frame, started in the second
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }

  CharacterStatus& fighter(std::string name, std::string tag, Vec3 at = {}) {
    GameObject& o = world.createObject(std::move(name));
    o.tag = std::move(tag);
    o.transform().setPosition(at);
    o.addComponent<CharacterController>();
    return o.addComponent<CharacterStatus>();
  }
  // A trigger sphere armed with (str, mag, tag, null), placed at `at`.
  ProjectileStatus& projectile(std::string tag, Vec3 at, int str = 20, int mag = 0) {
    GameObject& o = world.createObject("Shot");
    o.transform().setPosition(at);
    auto& s = o.addComponent<SphereCollider>();
    s.radius = 0.3f;
    s.isTrigger = true;
    auto& p = o.addComponent<ProjectileStatus>();
    p.Setting(str, mag, tag, nullptr);
    return p;
  }

  World world;
  Physics& physics;
};

}  // namespace sd::test
