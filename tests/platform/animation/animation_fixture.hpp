#pragma once
// A world with the animation service, controllers given inline, and frames of 1/8 s (exact in
// binary, so eight frames are exactly one second).
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd::test {

constexpr float kFrame = 0.125f;

class AnimationTest : public ::testing::Test {
 protected:
  World world{WorldConfig{"tests/fixtures/animation"}};
  AnimationSystem& service = world.addSystem<AnimationSystem>(world);

  void addController(const std::string& name, const char* json) {
    world.content().addDocument("animators/" + name + ".json", Json::parse(json));
  }
  Animator& animator(const std::string& controller, const std::string& object = "Model") {
    auto& a = world.createObject(object).addComponent<Animator>();
    a.setController(controller);
    return a;
  }
  void frames(int n = 1, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
};

}  // namespace sd::test
