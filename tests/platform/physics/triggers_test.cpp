/*
 * Drives one object through a trigger box, or drops a ball on a floor, and compares the text each
 * side's ContactLog wrote with the exact expected sequence. Crossing builds the scene and moves
 * its mover one step per frame() call, in the way that suits its kind, before stepping the world.
 * Because whole logs are compared, a repeated, missing or misordered message fails a test just as
 * a wrong one does. The later tests destroy, deactivate or disable one side in mid-overlap, or
 * start with the overlap already there.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace sd::test {
namespace {

enum class Mover { DynamicBody, KinematicBody, ScriptedCollider, ScriptedTrigger, Controller };

// Something crossing a 2 m trigger box at the origin along +X at 6 m/s, from x = -4.
struct Crossing {
  PhysicsWorld w;
  Log zoneLog, moverLog;
  // Declaration order matters here: w comes first because both initialisers create objects in it,
  // and zone comes before mover, which makes the zone's collider the older of the two.
  GameObject& zone;
  GameObject& mover;
  Mover kind;
  static constexpr Vec3 kSpeed{6, 0, 0};

  explicit Crossing(Mover how)
      : zone(w.box("Zone", {0, 0, 0}, {2, 2, 2}, true)), mover(w.object("Mover", {-4, 0, 0})), kind(how) {
    zone.addComponent<ContactLog>(&zoneLog);
    mover.addComponent<ContactLog>(&moverLog);
    if (how == Mover::Controller) {
      auto& cc = mover.addComponent<CharacterController>();
      cc.radius = 0.25f;
      cc.height = 1;
    } else {
      mover.addComponent<SphereCollider>().radius = 0.25f;
      mover.getComponent<SphereCollider>()->isTrigger = how == Mover::ScriptedTrigger;
    }
    if (how == Mover::DynamicBody || how == Mover::KinematicBody) {
      auto& rb = mover.addComponent<Rigidbody>();
      // Without gravity the body stays at the zone's height, so the velocity set once below
      // carries it straight through.
      rb.useGravity = false;
      rb.isKinematic = how == Mover::KinematicBody;
      if (how == Mover::DynamicBody) rb.setVelocity(kSpeed);
    }
  }

  void frame() {
    // Taken from the current position, so each frame adds one step of 0.1 m: 90 frames lead from x
    // = -4 to 5.
    const Vec3 next = mover.transform().position() + kSpeed * kDt;
    switch (kind) {
      case Mover::DynamicBody:
        // The velocity given in the constructor moves it during the world step.
        break;
      case Mover::KinematicBody:
        mover.getComponent<Rigidbody>()->movePosition(next);
        break;
      case Mover::ScriptedCollider:
      case Mover::ScriptedTrigger:
        mover.transform().setPosition(next);
        break;
      case Mover::Controller:
        // Takes a displacement, where the cases above take a target position.
        mover.getComponent<CharacterController>()->move(kSpeed * kDt);
        break;
    }
    w.step();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
};

TEST(Triggers, EveryKindOfMoverEntersAndLeavesOnce) {
  const struct {
    const char* name;
    Mover mover;
  } cases[] = {{"dynamic body", Mover::DynamicBody},
               {"kinematic body", Mover::KinematicBody},
               {"collider moved by script", Mover::ScriptedCollider},
               {"trigger moved by script", Mover::ScriptedTrigger},
               {"character controller", Mover::Controller}};
  for (const auto& c : cases) {
    Crossing x(c.mover);
    // With radius 0.25 against a zone reaching from -1 to 1, the overlap lasts while the centre is
    // between -1.25 and 1.25; after 45 frames it is at 0.5.
    x.run(45);  // half way: inside
    EXPECT_EQ(x.zoneLog, (Log{"enter Mover"})) << c.name;
    x.run(45);  // out at x = 5
    EXPECT_EQ(x.zoneLog, (Log{"enter Mover", "exit Mover"})) << c.name;
    EXPECT_EQ(x.moverLog, (Log{"enter Zone", "exit Zone"})) << c.name << ": both objects hear of it";
    EXPECT_NEAR(x.mover.transform().position().x, 5, 0.05) << c.name << ": a trigger stops nothing";
  }
}

TEST(Triggers, LayersThatDoNotCollideDoNotMeet) {
  Crossing x(Mover::ScriptedCollider);
  x.mover.layer = 9;
  x.w.physics.ignoreLayerCollision(0, 9);
  // The full crossing, long enough for both an enter and an exit to show up if the layers met.
  x.run(90);
  EXPECT_TRUE(x.zoneLog.empty());
}

TEST(Triggers, HandlersMayDestroyEitherSide) {
  for (const bool destroyTrigger : {true, false}) {
    Crossing x(Mover::ScriptedCollider);
    x.zone.getComponent<ContactLog>()->onEnter = [&](Collider& other) {
      x.w.world.destroy(destroyTrigger ? x.zone : other.gameObject());
    };
    // The references in x dangle once their object is destroyed, while these handles then read
    // null, so the loop and the final checks ask the handles.
    Handle<GameObject> zone = &x.zone, mover = &x.mover;
    for (int i = 0; i < 45; ++i) {
      if (mover.get())
        x.frame();
      else
        x.w.step();
    }
    // Further steps give a late exit or second enter time to appear in the logs.
    x.w.step(60);
    EXPECT_EQ(x.zoneLog, (Log{"enter Mover"})) << "one enter, and no exit for a destroyed side";
    EXPECT_TRUE(x.moverLog.empty()) << "the older collider hears first; a destroyed side ends the delivery";
    EXPECT_EQ(zone.get() == nullptr, destroyTrigger);
    EXPECT_EQ(mover.get() == nullptr, !destroyTrigger);
  }
}

TEST(Triggers, DeactivatingAPartnerEndsThePairAndReactivatingStartsItAgain) {
  Crossing x(Mover::ScriptedCollider);
  x.run(45);
  ASSERT_EQ(x.zoneLog, (Log{"enter Mover"}));
  x.mover.setActive(false);
  // Steps the world without frame(), so the mover stays at x = 0.5 and only its activation can
  // change the pair.
  x.w.step();
  EXPECT_EQ(x.zoneLog, (Log{"enter Mover", "exit Mover"}));
  EXPECT_EQ(x.moverLog, (Log{"enter Zone"})) << "an inactive object hears nothing";
  x.mover.setActive(true);
  x.w.step();
  EXPECT_EQ(x.zoneLog, (Log{"enter Mover", "exit Mover", "enter Mover"}));

  // The mover's log lacks the first exit, which fell while it was inactive, so it holds two enters
  // before this one exit.
  x.mover.getComponent<SphereCollider>()->setEnabled(false);
  x.w.step();
  EXPECT_EQ(x.moverLog, (Log{"enter Zone", "enter Zone", "exit Zone"}))
      << "a disabled collider's object still hears its pairs end";
}

TEST(Triggers, CollidersThatNeverMovedDoNotMeetUntilOneMoves) {
  PhysicsWorld w;
  Log log;
  w.box("Zone", {0, 0, 0}, {2, 2, 2}, true).addComponent<ContactLog>(&log);
  // Spans x from 0 to 1, so it overlaps the zone from the start.
  GameObject& crate = w.box("Crate", {0.5f, 0, 0}, {1, 1, 1});
  w.step(3);
  EXPECT_TRUE(log.empty());
  crate.transform().setPosition({0.6f, 0, 0});
  w.step();
  EXPECT_EQ(log, (Log{"enter Crate"}));
}

TEST(Collisions, ABodyLandingIsReportedOnceToBothSides) {
  PhysicsWorld w;
  Log floorLog, ballLog;
  w.floor().addComponent<ContactLog>(&floorLog);
  GameObject& ball = w.sphere("Ball", {0, 2, 0}, 0.5f);
  ball.addComponent<ContactLog>(&ballLog);
  auto& rb = ball.addComponent<Rigidbody>();
  // The ball drops 1.5 m and then lies on the floor for the remaining steps, so a single hit also
  // shows that lasting contact is not reported again.
  w.step(120);
  EXPECT_EQ(floorLog, (Log{"hit Ball"}));
  EXPECT_EQ(ballLog, (Log{"hit Floor"}));
  const Collision& c = ball.getComponent<ContactLog>()->lastCollision;
  EXPECT_NEAR(c.normal.y, 1, 1e-3) << "the normal points from the floor to the ball";
  // Read after the ball has come to rest, yet it still holds the speed of the impact.
  EXPECT_LT(c.relativeVelocity.y, -3) << "the ball was falling onto the floor";
  EXPECT_NEAR(c.point.y, 0, 0.05);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05) << "resting on the floor";
  EXPECT_NEAR(rb.velocity().length(), 0, 0.05);
}

}  // namespace
}  // namespace sd::test
