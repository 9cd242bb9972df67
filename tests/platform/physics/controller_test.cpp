/*
 * Checks how a character controller moves through a PhysicsWorld: what stops it, what it climbs
 * and what it reports afterwards. The tests place a controller among boxes or other controllers,
 * drive it with small motions, mostly through walk(), and compare position, flags and grounded
 * state with values worked out from the geometry. Those values rest on the capsule the fixture
 * gives: its centre stands 1 above the floor and 0.5 off a wall.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/math/finite.hpp"

namespace sd::test {
namespace {

// Moves the controller by `perFrame` on each of `frames` frames; returns every flag seen.
CollisionFlags walk(PhysicsWorld& w, CharacterController& cc, Vec3 perFrame, int frames) {
  CollisionFlags seen = CollisionFlags::None;
  for (int i = 0; i < frames; ++i) {
    // Flags are gathered over all frames, so a touch in one early frame still shows, and a result
    // of None means that no move touched anything.
    seen = seen | cc.move(perFrame);
    w.step();
  }
  return seen;
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
  PhysicsWorld w;
  w.floor();
  w.box("Wall", {3, 2, 0}, {1, 4, 20});  // its near face at x = 2.5
  CharacterController& cc = w.controller("Hero", {0, 1, 0});
  // Sixty frames ask for 6 along x and 3 along z. The wall ends the x part at 2.5 - 0.5 = 2, while
  // z gets its full 60 * 0.05 = 3. The downward part keeps the capsule pressed to the floor.
  const CollisionFlags seen = walk(w, cc, {0.1f, -0.05f, 0.05f}, 60);
  const Vec3 p = cc.transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-3) << "held one radius off the wall";
  EXPECT_NEAR(p.z, 3.0f, 1e-3) << "slides along it at full speed";
  EXPECT_NEAR(p.y, 1.0f, 1e-3) << "stands on the floor";
  EXPECT_TRUE(has(seen, CollisionFlags::Sides));
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.velocity().x, 0, 1e-3);
  // Velocity follows the motion achieved, not the one asked for: 0.05 per 1/60 s is 3 along z, and
  // x gives 0 although each move asks for 0.1.
  EXPECT_NEAR(cc.velocity().z, 0.05f / kDt, 1e-2);
}

TEST(CharacterController, IsGroundedOnTheFloorAndNotAfterALift) {
  PhysicsWorld w;
  w.floor();
  CharacterController& cc = w.controller("Hero", {0, 1.5f, 0});
  // Five frames close the gap of 0.5; the others push into the floor.
  walk(w, cc, {0, -0.1f, 0}, 10);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 1.0f, 1e-3);

  // The grounded state changes with the move itself, before any step.
  EXPECT_EQ(cc.move({0, 1, 0}), CollisionFlags::None);
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 2.0f, 1e-4);
  w.step();
  EXPECT_FALSE(has(cc.move({0, 0, 0}), CollisionFlags::Below)) << "hovering touches nothing";

  walk(w, cc, {0, -0.2f, 0}, 10);
  EXPECT_TRUE(cc.isGrounded()) << "landed again";
}

TEST(CharacterController, StopsAtOtherControllersUnlessTheirLayersIgnoreEachOther) {
  for (const bool ignored : {false, true}) {
    PhysicsWorld w;
    CharacterController& a = w.controller("A", {0, 1, 0});
    CharacterController& b = w.controller("B", {2, 1, 0});
    b.gameObject().layer = 10;
    if (ignored) w.physics.ignoreLayerCollision(0, 10);
    walk(w, a, {0.1f, 0, 0}, 40);
    // Colliding, A stops two radii short of B, at 2 - 0.5 - 0.5 = 1; ignored, it passes through
    // and covers the full 40 * 0.1 = 4.
    EXPECT_NEAR(a.transform().position().x, ignored ? 4.0f : 1.0f, 1e-3)
        << (ignored ? "ignored" : "colliding");
    EXPECT_NEAR(b.transform().position().x, 2.0f, 1e-6) << "nothing pushes a controller";
  }
}

TEST(CharacterController, StepsUpToItsStepOffset) {
  const struct {
    float stepHeight;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.6f, false}};
  for (const auto& c : cases) {
    PhysicsWorld w;
    w.floor();
    w.box("Step", {5, c.stepHeight / 2, 0}, {6, c.stepHeight, 6});  // its edge at x = 2
    CharacterController& cc = w.controller("Hero", {0, 1, 0});
    // The full way is 80 * 0.05 = 4. The low step costs none of it and lifts the centre to 1.2;
    // the high one holds the capsule a radius before its edge, at 1.5.
    walk(w, cc, {0.05f, -0.02f, 0}, 80);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.x, 4.0f, 1e-3);
      EXPECT_NEAR(p.y, 1 + c.stepHeight, 1e-3);
    } else {
      EXPECT_NEAR(p.x, 1.5f, 1e-3);
      EXPECT_NEAR(p.y, 1.0f, 1e-3);
    }
    EXPECT_TRUE(cc.isGrounded()) << c.stepHeight;
  }
}

TEST(CharacterController, WalksUpSlopesWithinItsLimitOnly) {
  const struct {
    float degrees;
    bool climbs;
  } cases[] = {{20, true}, {60, false}};
  for (const auto& c : cases) {
    PhysicsWorld w;
    w.floor();
    // A long thin plank tilted up towards +X, its top face coming out of the floor at x = 2.
    const float tilt = c.degrees * kDeg2Rad;
    // The plank's centre lies at y = 0 and its top face 0.1 from it, so that face meets the floor
    // 0.1 / sin(tilt) before the centre: about 0.29 at 20 degrees, which puts the centre at x =
    // 2.29.
    GameObject& ramp = w.box("Ramp", {2 + 0.1f / std::sin(tilt), 0, 0}, {10, 0.2f, 6});
    ramp.transform().setEulerAngles({0, 0, c.degrees});
    CharacterController& cc = w.controller("Hero", {0, 1, 0});
    walk(w, cc, {0.1f, -0.05f, 0}, 60);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_GT(p.y, 1.8f) << c.degrees << " degrees: up the ramp";
      EXPECT_TRUE(cc.isGrounded());
    } else {
      EXPECT_NEAR(p.y, 1, 0.05f) << c.degrees << " degrees: held at its foot";
      EXPECT_LT(p.x, 2);
    }
  }
}

// Moves that leave the range of numbers (NaN, infinity, or a sum past the largest float) come
// from wild settings upstream; the controller stays where it was, beside a wall, with one line
// for however many such moves it gets.
TEST(CharacterController, AMoveBeyondTheNumbersLeavesItWhereItWasWithOneLine) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    Vec3 from, motion;
  };
  // In the last case position and motion are both finite and only their sum overflows, so a check
  // of the motion alone would miss it.
  const Case cases[] = {
      {"NaN", {0, 1, 0}, {std::nanf(""), 0, 0}},
      {"infinity down", {0, 1, 0}, {0, -kInf, 0}},
      {"past the largest float", {kMax, 1, 0}, {kMax, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::Capture logged;
    PhysicsWorld w;
    w.floor();
    w.box("Wall", {3, 2, 0}, {1, 4, 20});
    CharacterController& cc = w.controller("Hero", c.from);
    EXPECT_EQ(walk(w, cc, c.motion, 3), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), c.from);
    EXPECT_EQ(cc.velocity(), Vec3{});
    EXPECT_EQ(logged.errors().size(), 1u);
    // From the largest float, adding 0.1 rounds back to the same value, so that case stays finite
    // too.
    walk(w, cc, {0.1f, 0, 0}, 10);
    EXPECT_TRUE(isFinite(cc.transform().position())) << "a sane move after them keeps it on finite ground";
  }
}

TEST(CharacterController, ADisabledControllerDoesNotMove) {
  PhysicsWorld w;
  CharacterController& cc = w.controller("Hero", {0, 1, 0});
  cc.setEnabled(false);
  EXPECT_EQ(cc.move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(cc.transform().position(), (Vec3{0, 1, 0}));
}

}  // namespace
}  // namespace sd::test
