/*
 * Gives tests a world whose time moves only through step and seconds, in fixed frames, so outcomes
 * are counted in frames.
 */
#pragma once
// A small world with physics and animation and a floor, stepped at 50 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animation_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 50.0f;

struct VehicleWorld {
  VehicleWorld() : physics(world.addSystem<Physics>(world)) {
    world.addSystem<AnimationSystem>(world);
    floor = &world.createObject("Floor");
    // Half the box's height of 1 below zero, which puts the floor's top at y = 0.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>().size = {400, 1, 400};
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // Adding 0.5 rounds to the nearest frame: 1.04 s gives 52 steps even if the quotient falls just
  // short.
  void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }
  GameObject& object(std::string name, Vec3 at = {}) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(at);
    return o;
  }

  // Declared before physics, whose initializer already calls into it.
  World world;
  Physics& physics;
  GameObject* floor;
};

}  // namespace sd::test
