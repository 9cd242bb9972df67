// Walking, sprinting on stamina, double-tap rolls, the jump lock, freeze and pause, and the
// stamina bar, with the keyboard driving a player on a floor.
#include <vector>

#include "player/player_world.hpp"

namespace sd::test {
namespace {

// Drives the PlayerWorld player with queued key and axis events and checks rolls, sprinting,
// stamina, jumping, pausing and the stamina bar. Events take effect in the next step, so each key
// change is followed by at least one frame before the result is read. Times are given in frames of
// 0.02 s, and windows are tested just inside and just outside their limits. Several tests write
// stamina or recover directly to reach a state without playing up to it.
struct Tap {
  const char* key;
  int frame;  // frames after the first tap
};
// The held keys go down one frame before the first tap. The direction is compared only when a roll
// is expected.
struct RollCase {
  const char* what;
  std::vector<const char*> held;
  std::vector<Tap> taps;
  bool rolls;
  Vec3 dir;
};

// A forward roll takes a second tap between 0.1 and 0.4 s after the first, a side roll between
// 0.15 and 0.3 s: 19 frames are 0.38 s and roll, 21 are 0.42 s and do not. A tap outside the
// window counts as a new first tap, so in 0, 25, 35 the last two are 0.2 s apart and roll.
TEST(PlayerRolls, DoubleTapWindowsAndConditions) {
  // 50 frames a second: 5 frames are 0.1 s.
  const RollCase cases[] = {
      {"forward 0.2 s", {}, {{"w", 0}, {"w", 10}}, true, {0, 0, 1}},
      {"back 0.2 s", {}, {{"s", 0}, {"s", 10}}, true, {0, 0, -1}},
      {"left 0.2 s", {}, {{"a", 0}, {"a", 10}}, true, {-1, 0, 0}},
      {"right 0.2 s", {}, {{"d", 0}, {"d", 10}}, true, {1, 0, 0}},
      {"forward sooner than 0.1 s", {}, {{"w", 0}, {"w", 4}}, false, {}},
      {"forward at 0.38 s", {}, {{"w", 0}, {"w", 19}}, true, {0, 0, 1}},
      {"forward later than 0.4 s", {}, {{"w", 0}, {"w", 21}}, false, {}},
      {"side sooner than 0.15 s", {}, {{"a", 0}, {"a", 7}}, false, {}},
      {"side later than 0.3 s", {}, {{"d", 0}, {"d", 16}}, false, {}},
      {"a late tap restarts the window", {}, {{"w", 0}, {"w", 25}, {"w", 35}}, true, {0, 0, 1}},
      {"a too-soon tap restarts it too", {}, {{"a", 0}, {"a", 4}, {"a", 14}}, true, {-1, 0, 0}},
      {"forward while strafing", {"d"}, {{"w", 0}, {"w", 10}}, false, {}},
      {"side while forward is held", {"w"}, {{"a", 0}, {"a", 10}}, false, {}},
      {"one tap time for all directions", {}, {{"w", 0}, {"a", 10}}, true, {-1, 0, 0}},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerWorld w;
    for (const char* k : c.held) w.down(k);
    w.step();
    int frame = 0;
    bool rolled = false;
    for (const Tap& t : c.taps) {
      // Waits until the tap's frame. The press and release below use two frames themselves, so
      // taps must be at least two frames apart.
      for (; frame < t.frame; ++frame) w.step();
      w.down(t.key);
      w.step();
      // A roll is remembered once seen, so a later tap in the list cannot hide it.
      rolled = rolled || w.input->dodging;
      w.up(t.key);
      w.step();
      frame += 2;
    }
    EXPECT_EQ(rolled, c.rolls);
    if (c.rolls) {
      EXPECT_EQ(w.input->dir.x, c.dir.x);
      EXPECT_EQ(w.input->dir.z, c.dir.z);
    }
  }
}

TEST(PlayerRolls, ARollTravelsFourUnitsEvadesAndArmsRecovery) {
  PlayerWorld w;
  const Vec3 start = w.position();
  w.tap("w");
  // The tap took two frames, so eight more put the second press 0.2 s after the first.
  w.step(8);
  w.down("w");
  w.step();
  ASSERT_TRUE(w.input->dodging);
  w.up("w");
  EXPECT_TRUE(w.status->dodge);
  EXPECT_FALSE(w.motor->canControl);
  // A roll costs 25 of the 100 stamina.
  EXPECT_EQ(w.input->stamina, 75);
  EXPECT_TRUE(w.anim->isPlaying("RollF"));
  EXPECT_EQ(w.anim->state("RollF")->layer, 18);
  EXPECT_EQ(w.status->OnDamage(50, 0), "Evaded");
  // This runs just past the end of the roll, which lasts about half a second.
  w.seconds(0.52);
  EXPECT_FALSE(w.input->dodging);
  EXPECT_FALSE(w.status->dodge);
  EXPECT_TRUE(w.motor->canControl);
  EXPECT_TRUE(w.input->recover);
  EXPECT_NEAR(w.position().z - start.z, 4, 0.25f);
  EXPECT_EQ(w.input->stamina, 75);
  // With the 0.52 s above this is 1.82 s after the press, still inside the rest; the next wait
  // reaches 2.12 s, past it.
  w.seconds(1.3);
  EXPECT_EQ(w.input->stamina, 75) << "recovery waits 1.4 s after the roll";
  w.seconds(0.3);
  EXPECT_GT(w.input->stamina, 75);
}

TEST(PlayerRolls, BelowTwentyFiveStaminaNoRollAtExactlyTwentyFiveItLeavesZero) {
  // The cost is 25, so 24 is refused and left as it was, while 25 is accepted and leaves 0.
  for (const float stamina : {24.0f, 25.0f}) {
    SCOPED_TRACE(stamina);
    PlayerWorld w;
    w.input->stamina = stamina;
    w.tap("d");
    w.step(8);
    w.down("d");
    w.step();
    EXPECT_EQ(w.input->dodging, stamina >= 25);
    EXPECT_EQ(w.input->stamina, stamina >= 25 ? 0 : stamina);
  }
}

TEST(PlayerSprint, DrainsAPointEveryFortyMillisecondsAtSprintSpeed) {
  PlayerWorld w;
  w.down("w");
  w.down("left shift");
  w.step();
  ASSERT_TRUE(w.input->sprint);
  w.seconds(1);
  // One point every 0.04 s is 25 a second, which takes 100 down to 75.
  EXPECT_NEAR(w.input->stamina, 75, 1.5f);
  EXPECT_EQ(w.motor->movement.maxForwardSpeed, 12);
  // Speed is measured over the second second, when the player has already reached full pace.
  const float z = w.position().z;
  w.seconds(1);
  EXPECT_NEAR(w.position().z - z, 12, 0.3f);
}

TEST(PlayerSprint, EndsOnEachOfItsConditions) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, const char*>> keys;  // down (true) or up
    float stamina;
  };
  // In the first three cases stamina is set to 50, so only the key change can end the sprint. The
  // last case changes no key.
  const Case cases[] = {
      {"forward released", {{false, "w"}}, 50},
      {"moving backwards", {{false, "w"}, {true, "s"}}, 50},
      {"Left Shift released", {{false, "left shift"}}, 50},
      {"stamina spent", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerWorld w;
    w.down("w");
    w.down("left shift");
    w.step(3);
    ASSERT_TRUE(w.input->sprint);
    w.input->stamina = c.stamina;
    for (const auto& [down, key] : c.keys) down ? w.down(key) : w.up(key);
    w.step();
    EXPECT_FALSE(w.input->sprint);
    EXPECT_TRUE(w.input->recover);
    EXPECT_EQ(w.motor->movement.maxForwardSpeed, 6);
    EXPECT_EQ(w.motor->movement.maxSidewaysSpeed, 6);
  }
}

TEST(PlayerSprint, Fire1EndsItAndAHeldShiftStartsANewOneAtOnce) {
  PlayerWorld w;
  w.down("w");
  w.down("left shift");
  w.step(3);
  // This value marks the end of the sprint: ending resets it to 0. The sprint flag alone could not
  // show that, since it is true again by the end of the frame.
  w.input->recoverStamina = 0.5f;
  w.down("left ctrl");
  w.step();
  EXPECT_TRUE(w.input->recover) << "the sprint ended";
  EXPECT_EQ(w.input->recoverStamina, 0);
  EXPECT_TRUE(w.input->sprint) << "and started again in the same frame";
  // With Shift up, the sprint ends and cannot start again.
  w.up("left shift");
  w.down("left ctrl");
  w.step();
  EXPECT_FALSE(w.input->sprint);
}

TEST(PlayerSprint, CannotStartInTheAirOrWithoutStamina) {
  // Each pass spoils one condition only. From a height of 8 the player is still falling when the
  // keys are read three frames later.
  for (const bool inAir : {true, false}) {
    PlayerWorld w;
    if (inAir)
      w.player->transform().setPosition({0, 8, 0});
    else
      w.input->stamina = 0;
    w.step();
    w.down("w");
    w.down("left shift");
    w.step(2);
    EXPECT_FALSE(w.input->sprint) << (inAir ? "in the air" : "no stamina");
  }
}

TEST(PlayerSprint, RecoveryAddsOnePointPerFrameAfterItsRest) {
  PlayerWorld w;
  w.input->stamina = 50;
  w.input->recover = true;
  w.seconds(1.4);
  EXPECT_EQ(w.input->stamina, 50);
  // 21 frames at a point every second frame give about 10 points, from 50 to 60.
  w.step(21);
  // A point whenever a further 0.02 s has passed: every second frame at 50 frames a second.
  EXPECT_NEAR(w.input->stamina, 60, 1);
  // 200 frames could add about 100 points, far more than the 40 still needed, so this also checks
  // that stamina stops at 100 and recovery switches itself off.
  w.seconds(4);
  EXPECT_EQ(w.input->stamina, 100);
  EXPECT_FALSE(w.input->recover);
}

TEST(PlayerPause, APausedGameMovesNothingAndStaminaStandsStill) {
  PlayerWorld w;
  w.down("w");
  w.down("left shift");
  w.step(10);
  const Vec3 at = w.position();
  const float stamina = w.input->stamina;
  // Frames still run at time scale 0, so the new key below is received but must not move the
  // player.
  w.world.time().timeScale = 0;
  w.down("d");
  w.step(50);
  EXPECT_NEAR(distance(w.position(), at), 0, 1e-4);
  EXPECT_EQ(w.input->stamina, stamina);
}

TEST(PlayerFreeze, ZeroesTheWishBlocksRollsAndSprintsButARunningSprintStillDrains) {
  PlayerWorld w;
  w.down("w");
  w.down("left shift");
  w.step(3);
  ASSERT_TRUE(w.input->sprint);
  w.status->freeze = true;
  const float stamina = w.input->stamina;
  w.step(25);
  EXPECT_EQ(w.motor->inputMoveDirection.length(), 0);
  // 25 frames are 0.5 s, which drains about 12 points.
  EXPECT_LT(w.input->stamina, stamina - 10) << "the drain routine goes on";
  // The sprint keys are released first, because a held forward key blocks a side roll by itself
  // and would hide the effect of the freeze. The two presses of "a" are then 0.2 s apart, which
  // would otherwise roll.
  w.up("w");
  w.up("left shift");
  w.step();
  w.tap("a");
  w.step(8);
  w.down("a");
  w.step();
  EXPECT_FALSE(w.input->dodging);
}

TEST(PlayerJump, JumpLocksTheJoystickAnimationForThreeSecondsUnlessSprinting) {
  for (const bool sprinting : {false, true}) {
    SCOPED_TRACE(sprinting ? "sprinting" : "walking");
    PlayerWorld w;
    if (sprinting) {
      w.down("w");
      w.down("left shift");
      w.step(3);
    }
    const float y = w.position().y;
    w.down("space");
    w.step();
    EXPECT_EQ(w.input->alwJump, !sprinting);
    w.step(10);
    EXPECT_GT(w.position().y, y + 0.3f) << "\"Jump\" reaches the motor either way";
    w.up("space");
    w.seconds(2.7);  // 2.9 s after the press
    EXPECT_EQ(w.input->alwJump, !sprinting);
    // The checks fall at 2.92 s and 3.06 s after the press and so bracket the three-second lock.
    w.seconds(0.14);
    EXPECT_FALSE(w.input->alwJump);
  }
}

TEST(PlayerStaminaBar, ShownOnlyWhileStaminaIsInUse) {
  // The textures are set before the player wakes, through the configure callback.
  PlayerWorld w([](PlayerWorld& p) {
    p.input->staminaGauge = "gauge";
    p.input->staminaBorder = "border";
  });
  w.step();
  EXPECT_TRUE(w.gui->commands().empty()) << "full and untouched";
  w.input->stamina = 50;
  w.input->recover = true;
  w.step();
  ASSERT_EQ(w.gui->commands().size(), 2u);
  const GuiCommand& fill = w.gui->commands()[0];
  EXPECT_EQ(w.gui->text(fill), "gauge");
  // The fill is 3 wide for each point, so 50 stamina gives 150. The border is 306 wide: the full
  // 300 plus 3 on either side.
  EXPECT_EQ(fill.rect, (Rect{490, 600, 150, 10}));
  const GuiCommand& frame = w.gui->commands()[1];
  EXPECT_EQ(w.gui->text(frame), "border");
  EXPECT_EQ(frame.rect, (Rect{487, 597, 306, 16}));
}

TEST(PlayerWalk, SmallDeflectionsGiveAQuadraticallySmallerWish) {
  PlayerWorld w;
  w.axis("Vertical", 0.5f);
  w.step();
  // The wish is the deflection squared: 0.5 gives 0.25.
  EXPECT_NEAR(w.motor->inputMoveDirection.z, 0.25f, 1e-5);
  w.axis("Vertical", 1);
  w.axis("Horizontal", 1);
  w.step();
  // Two full axes have a combined length of about 1.41, which is brought down to 1.
  EXPECT_NEAR(w.motor->inputMoveDirection.length(), 1, 1e-5) << "a full diagonal is not faster";
}

}  // namespace
}  // namespace sd::test
