// The character motor on a floor: speed caps per local axis, acceleration, gravity, jumps
// that need a fresh press, control switched off, and a paused game.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/actionkit/character_motor.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace sd::test {
namespace {

constexpr float kDt = 1.0f / 50.0f;

struct MotorWorld {
  MotorWorld() : physics(world.addSystem<Physics>(world)) {
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {200, 1, 200};
    GameObject& hero = world.createObject("Hero");
    hero.transform().setPosition({0, 1.02f, 0});
    hero.addComponent<CharacterController>();
    motor = &hero.addComponent<CharacterMotor>();
    step(10);  // settle on the floor
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  Vec3 position() const { return motor->transform().position(); }

  World world;
  Physics& physics;
  CharacterMotor* motor;
};

TEST(CharacterMotor, WalksAtTheCapOfEachLocalAxis) {
  struct Case {
    const char* what;
    Vec3 wish;
    float speed;
  };
  // Forward 6 and backward 4 are the motor's own caps; only the sideways one is set here. Half a
  // stick scales the cap: 0.5 * 6 = 3.
  for (const Case& c : {Case{"forward", {0, 0, 1}, 6}, Case{"backward", {0, 0, -1}, 4},
                        Case{"sideways", {1, 0, 0}, 3}, Case{"half a stick", {0, 0, 0.5f}, 3}}) {
    SCOPED_TRACE(c.what);
    MotorWorld w;
    w.motor->movement.maxSidewaysSpeed = 3;
    w.motor->inputMoveDirection = c.wish;
    w.step(50);  // a second: well past the acceleration
    const Vec3 before = w.position();
    // 50 frames of 1/50 s make one second, so the distance moved is the speed itself.
    w.step(50);
    const Vec3 moved = w.position() - before;
    EXPECT_NEAR(moved.length(), c.speed, 0.05f);
    EXPECT_TRUE(w.motor->grounded);
    EXPECT_NEAR(w.position().y, 1.0f, 0.02f) << "stays on the floor";
  }
}

TEST(CharacterMotor, TheWishTurnsWithThePlayer) {
  MotorWorld w;
  // A yaw of 90 degrees turns forward from +Z to +X. In 2 s the backward cap of 4 could reach 8 at
  // most, so passing 9 proves the forward cap was used.
  w.motor->transform().setEulerAngles({0, 90, 0});
  w.motor->inputMoveDirection = {1, 0, 0};  // world +X is the player's forward now
  w.step(100);
  EXPECT_GT(w.position().x, 9) << "forward cap 6, not the backward 4";
}

TEST(CharacterMotor, JumpsToItsHeightOncePerPress) {
  MotorWorld w;
  w.motor->inputJump = true;
  float apex = 0;
  // Two seconds cover both the rise and the landing, with the button held down throughout.
  for (int i = 0; i < 100; ++i) {
    w.step();
    apex = std::max(apex, w.position().y);
  }
  EXPECT_NEAR(apex - 1.0f, w.motor->jumping.baseHeight, 0.08f);
  EXPECT_TRUE(w.motor->grounded) << "landed";
  const float landed = w.position().y;
  w.step(30);
  EXPECT_NEAR(w.position().y, landed, 1e-3) << "a held button does not jump again";
  w.motor->inputJump = false;
  // The motor needs one frame with the button up, or the next press would look like the same hold.
  w.step();
  w.motor->inputJump = true;
  w.step(5);
  EXPECT_GT(w.position().y, landed + 0.2f) << "a new press does";
}

TEST(CharacterMotor, WithoutControlTheWishAndJumpAreIgnoredButGravityPulls) {
  MotorWorld w;
  w.motor->canControl = false;
  w.motor->inputMoveDirection = {0, 0, 1};
  w.motor->inputJump = true;
  w.motor->transform().setPosition({0, 3, 0});
  w.step(100);
  EXPECT_NEAR(w.position().z, 0, 1e-3);
  EXPECT_NEAR(w.position().y, 1, 0.02f);
}

TEST(CharacterMotor, APausedGameMovesNothing) {
  MotorWorld w;
  // Frames still run with their full step; only the scaled game time stands still.
  w.world.time().timeScale = 0;
  w.motor->inputMoveDirection = {0, 0, 1};
  w.step(50);
  EXPECT_NEAR(w.position().z, 0, 1e-4);
}

}  // namespace
}  // namespace sd::test
