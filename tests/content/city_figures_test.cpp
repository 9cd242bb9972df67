// The shipped city's animators: the figure renderer draws a character for every animator that
// poses one, so only characters may carry such an animator; doors and cameras move without one.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/render/character_figures.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

TEST(CityFigures, OnlyCharactersHaveAnimatorsThatPoseAFigure) {
  World world;
  test::loadShippedCity(world, 0.05f);
  const std::vector<Animator*> animators = world.findObjectsOfType<Animator>(true);
  ASSERT_FALSE(animators.empty());
  std::string strays;
  int doors = 0;
  for (const Animator* a : animators) {
    const GameObject& o = a->gameObject();
    if (o.path().find("Door") != std::string::npos || o.path().find("Gate") != std::string::npos) ++doors;
    // The controller as it will be when the animator wakes (switched-off sets have not yet).
    const AnimatorController* c = world.system<AnimationSystem>()->controller(a->controller);
    ASSERT_NE(c, nullptr) << o.path();
    if (c->posesFigure && !o.getComponent<CharacterModel>()) strays += o.path() + " ";
  }
  EXPECT_GE(doors, 6) << "the story's door sets have their animators";
  EXPECT_EQ(strays, "") << "a figure would stand at each of these";
}

}  // namespace
}  // namespace sd
