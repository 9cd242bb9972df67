/*
 * Drives rigid bodies through short simulations and checks how they fall, collide, respond to
 * forces and follow writes to their transforms. Each scenario builds a fresh physics world, adds
 * objects with colliders and then rigid bodies, steps a fixed number of frames and compares
 * transforms and velocities. Forces and moves are requested between steps and show their effect
 * only after the next one. The last test runs one scenario twice and demands equal numbers, which
 * holds only if nothing in a step depends on chance.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace sd::test {
namespace {

TEST(Rigidbody, AddedAtRunTimeFallsAndLands) {
  PhysicsWorld w;
  w.floor();
  GameObject& crate = w.box("Crate", {0, 3, 0}, {1, 1, 1});
  w.step(30);
  EXPECT_EQ(crate.transform().position().y, 3) << "a collider alone stays put";
  auto& rb = crate.addComponent<Rigidbody>();
  w.step(30);
  // Half a second of free fall at about 9.8 m/s² covers some 1.2 m, from 3 down to about 1.8, and
  // reaches nearly 5 m/s.
  EXPECT_LT(crate.transform().position().y, 2);
  EXPECT_LT(rb.velocity().y, -3);
  w.step(90);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "rests on the floor";

  crate.transform().setPosition({10, 4, 0});
  w.step();
  EXPECT_NEAR(crate.transform().position().x, 10, 1e-4) << "a script's teleport is followed";
  // The body must go on falling from the new height, not be pulled back to where the simulation
  // last had it.
  EXPECT_LT(crate.transform().position().y, 4);
}

// Bullet's boxes of colliders that moved while no body was simulated are brought up to date
// before the first body steps: a body dropped onto a platform lands where the platform is now.
TEST(Rigidbody, LandsOnAPlatformMovedBeforeAnyBodyCame) {
  PhysicsWorld w;
  GameObject& platform = w.box("Platform", {0, 0, 0}, {4, 1, 4});
  w.step();
  // Twenty moves of 1 m take the platform from x = 0 to x = 20. It is 4 m wide, so its old and new
  // places do not overlap and a crate dropped at x = 20 would miss an outdated box.
  for (int i = 0; i < 20; ++i) {
    platform.transform().translate({1, 0, 0}, Space::World);
    w.step();
  }
  GameObject& crate = w.box("Crate", {20, 3, 0}, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  w.step(120);
  // The platform's top is at 0.5 and the crate's centre sits another 0.5 above it.
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the platform's top";
}

TEST(Rigidbody, ChildCollidersShapeTheBodyAndTheirContactsReachIt) {
  PhysicsWorld w;
  w.floor();
  Log crateLog;
  // The crate gets no collider of its own here, so its shape comes entirely from the two children,
  // one added before a step and one after.
  GameObject& crate = w.object("Crate", {0, 3, 0});
  auto& rb = crate.addComponent<Rigidbody>();
  crate.addComponent<ContactLog>(&crateLog);
  GameObject& lid = w.box("Lid", {1, 3, 0}, {1, 1, 1});
  lid.transform().setParent(&crate.transform());
  w.step();  // the lid joins the body it now hangs under at the next step
  GameObject& base = w.box("Base", {0, 3, 0}, {1, 1, 1});
  base.transform().setParent(&crate.transform());
  w.step(120);
  EXPECT_EQ(base.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "both boxes rest on the floor";
  // The children started 1 m apart and must still be so after the landing, which would fail if
  // they moved as separate bodies.
  EXPECT_NEAR(lid.transform().position().x - base.transform().position().x, 1, 1e-3) << "one rigid shape";
  EXPECT_EQ(crateLog.front(), "hit Floor") << "the body's object hears its children's contacts";
}

TEST(Rigidbody, FrozenAxesHoldUnderGravityAndForceUntilFreed) {
  PhysicsWorld w;
  GameObject& ball = w.sphere("Ball", {0, 5, 0}, 0.5f);
  auto& rb = ball.addComponent<Rigidbody>();
  rb.constraints = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation;
  for (int i = 0; i < 60; ++i) {
    rb.addForce({50, 0, 0});
    // VelocityChange would add 3 m/s on every step, 180 m/s by the end, so an axis that is not
    // truly held shows at once.
    rb.addForce({0, 0, 3}, ForceMode::VelocityChange);
    w.step();
  }
  EXPECT_EQ(ball.transform().position(), (Vec3{0, 5, 0}));
  // Nothing may be stored up while frozen, or the ball would shoot off when its axes are freed.
  EXPECT_EQ(rb.velocity(), Vec3{});

  // Assigning replaces the whole mask, so X, Z and the rotation come free while Y stays held. At 5
  // m/s, half a second gives about 2.5 m.
  rb.constraints = RigidbodyConstraints::FreezePositionY;
  rb.addForce({5, 0, 0}, ForceMode::VelocityChange);
  w.step(30);
  EXPECT_GT(ball.transform().position().x, 2) << "free on X";
  EXPECT_NEAR(ball.transform().position().y, 5, 1e-5) << "still held on Y";

  rb.constraints = RigidbodyConstraints::None;
  w.step(30);
  EXPECT_LT(ball.transform().position().y, 4) << "falls once free";
}

TEST(Rigidbody, AnExplosionPushesBodiesAwayAndItsModifierLiftsThem) {
  // A new world for each modifier, so no speed from the first blast reaches the second.
  for (const float upwards : {0.0f, 1.0f}) {
    PhysicsWorld w;
    w.floor();
    const Vec3 centre{0, 0.5f, 0};
    // Four crates stand 2 m from the centre, one on each side; the fifth, at 8 m, lies outside the
    // blast radius of 5 and must stay at rest.
    const Vec3 around[] = {{2, 0.5f, 0}, {-2, 0.5f, 0}, {0, 0.5f, 2}, {0, 0.5f, -2}, {8, 0.5f, 0}};
    std::vector<Rigidbody*> bodies;
    for (const Vec3& p : around) bodies.push_back(&w.box("Crate", p, {1, 1, 1}).addComponent<Rigidbody>());
    w.step();
    for (Rigidbody* rb : bodies) rb->addExplosionForce(10, centre, 5, upwards, ForceMode::Impulse);
    w.step();
    for (size_t i = 0; i < 4; ++i) {
      const Vec3 away = (around[i] - centre).normalized();
      const Vec3 v = bodies[i]->velocity();
      EXPECT_GT(dot(v, away), 3) << "body " << i << " is pushed away";
      if (upwards > 0)
        EXPECT_GT(v.y, 1) << "body " << i << " is lifted";
      else
        EXPECT_NEAR(v.y, 0, 0.3f) << "body " << i;
    }
    EXPECT_NEAR(bodies[4]->velocity().length(), 0, 1e-3) << "beyond the radius";
  }
}

TEST(Rigidbody, AKinematicBodyFollowsItsMovesAndPushesDynamicBodies) {
  PhysicsWorld w;
  w.floor();
  GameObject& pusher = w.box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  auto& kinematic = pusher.addComponent<Rigidbody>();
  kinematic.isKinematic = true;
  GameObject& ball = w.sphere("Ball", {0, 0.5f, 0}, 0.5f);
  ball.addComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {
    // The target is worked out from the current position, so each step must have carried out the
    // last move. Sixty moves of 3 * kDt add up to 3 m, from -2 to 1.
    kinematic.movePosition(pusher.transform().position() + Vec3{3 * kDt, 0, 0});
    w.step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 1, 1e-3) << "exactly where it was moved";
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5) << "gravity does not move it";
  // The pusher's front face ends at x = 1.5, so a ball of radius 0.5 that was pushed ahead has its
  // centre near 2 or beyond; 1.8 leaves room for slight overlap.
  EXPECT_GT(ball.transform().position().x, 1.8f) << "the ball was pushed ahead of it";
}

// A small pile of boxes and balls dropped onto a floor; returns every pose after two seconds.
std::vector<float> dropPile() {
  PhysicsWorld w;
  w.floor();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    // Offsets repeat every three and every two objects while the height keeps rising, so the
    // pieces land on one another and many contacts have to be solved.
    const Vec3 p{static_cast<float>(i % 3) * 0.7f, 1 + static_cast<float>(i) * 0.6f,
                 static_cast<float>(i % 2) * 0.4f};
    GameObject& o = i % 2 ? w.box("Box", p, {0.8f, 0.5f, 0.6f}) : w.sphere("Ball", p, 0.3f);
    o.transform().setEulerAngles({static_cast<float>(i) * 17, static_cast<float>(i) * 29, 0});
    o.addComponent<Rigidbody>().mass = 1 + static_cast<float>(i % 4);
    objects.push_back(&o);
  }
  w.step(120);
  std::vector<float> poses;
  for (GameObject* o : objects) {
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    // Seven numbers per object, position first and then rotation; the height check in the test
    // below relies on this layout.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(Rigidbody, IdenticalRunsGiveIdenticalPoses) {
  const std::vector<float> first = dropPile();
  // Exact equality on purpose: the smallest difference in order or rounding grows through the
  // collisions. A NaN pose fails as well, since NaN does not equal itself.
  EXPECT_EQ(first, dropPile());
  float lowest = 100;
  // Heights sit at index 1 and then every seventh value. The balls have a radius of 0.3 and the
  // boxes a smallest half size of 0.25, so any centre resting on the floor stays above 0.2.
  for (size_t i = 1; i < first.size(); i += 7) lowest = std::min(lowest, first[i]);
  EXPECT_GT(lowest, 0.2f) << "nothing fell through the floor";
}

}  // namespace
}  // namespace sd::test
