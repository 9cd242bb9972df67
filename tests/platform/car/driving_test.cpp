// The driving figures of the package's car settings, measured on a flat road, and what the
// driver's inputs do.
#include <gtest/gtest.h>

#include "platform/car/car_fixture.hpp"

namespace sd::test {
namespace {

struct Road : CarWorld {
  // The comma expression lays the road before the car is created, so the 30 settling frames
  // already have ground under the wheels.
  Road() : car((road(), CarWorld::car("Car", {0, 0, 0}))) { step(30); }  // settled on its springs

  // Frames of full throttle until the car goes `kmh`; -1 when it never does within `limit`.
  int accelerateTo(float kmh, int limit = 60 * 60) {
    // Both inputs stay as set here after the return, so a test that wants to coast or brake must
    // release the throttle itself.
    car.throttleInput = 1;
    car.brakeInput = 0;
    // The step comes before the check, so a success is at least 1 and callers can tell it from -1
    // by testing for a positive result.
    for (int f = 1; f <= limit; ++f) {
      step();
      if (car.speedKmh >= kmh) return f;
    }
    return -1;
  }
  CarController& car;
};

TEST(Driving, ReachesHundredFromRestInSixToTenSeconds) {
  Road r;
  const int frames = r.accelerateTo(100);
  ASSERT_GT(frames, 0);
  EXPECT_GE(r.seconds(frames), 6.0f);
  EXPECT_LE(r.seconds(frames), 10.0f);
  EXPECT_NEAR(r.car.transform().position().x, 0, 0.05f) << "a straight road keeps a straight line";
  EXPECT_EQ(r.car.wheelsOnGround, 4);
}

TEST(Driving, StopsFromHundredWithinFortyMetres) {
  Road r;
  ASSERT_GT(r.accelerateTo(100), 0);
  const Vec3 from = r.car.transform().position();
  r.car.throttleInput = 0;
  r.car.brakeInput = 1;
  int f = 0;
  while (r.car.speedKmh > 0.5f && f < 600) {
    r.step();
    ++f;
  }
  ASSERT_LT(f, 600) << "the car never stopped";
  // From 100 km/h (27.8 m/s), stopping in 40 m takes a mean deceleration of 27.8 * 27.8 / 80,
  // about 9.7 m/s2; stopping in 15 m would take about 25.8 m/s2.
  EXPECT_LE(distance(from, r.car.transform().position()), 40.0f);
  EXPECT_GT(distance(from, r.car.transform().position()), 15.0f) << "brakes are not a wall";
}

TEST(Driving, FullLockTurnAtFiftyStaysOnItsWheels) {
  Road r;
  ASSERT_GT(r.accelerateTo(50), 0);
  r.car.steerInput = 1;
  // The y of the up vector is the cosine of the body's tilt, so 0.9 allows about 26 degrees.
  // Keeping the lowest value catches a roll from which the car has recovered by the end.
  float lowestUp = 1;
  float minX = 0, maxX = 0;
  for (int f = 0; f < 60 * 8; ++f) {
    r.car.throttleInput = r.car.speedKmh < 50 ? 1.0f : 0.0f;  // holds about 50 km/h
    r.step();
    lowestUp = std::min(lowestUp, r.car.transform().up().y);
    minX = std::min(minX, r.car.transform().position().x);
    maxX = std::max(maxX, r.car.transform().position().x);
  }
  EXPECT_GT(lowestUp, 0.9f) << "the body rolled over";
  EXPECT_EQ(r.car.wheelsOnGround, 4);
  EXPECT_GT(r.car.speedKmh, 40.0f);
  EXPECT_GT(maxX, 10.0f) << "a right turn goes to +X";
  EXPECT_GT(minX, -1.0f);
}

TEST(Driving, NeverPassesThroughAWallAtTopSpeed) {
  struct Case {
    const char* name;
    float thickness;
  };
  for (const Case c : {Case{"building", 12.0f}, Case{"thin wall", 0.3f}}) {
    SCOPED_TRACE(c.name);
    Road r;
    // The return value is ignored because 1000 km/h is only a target to chase: without reaching it
    // the loop runs all 4200 frames, and the throttle stays at full for the run into the wall.
    r.accelerateTo(1000, 60 * 70);  // flat out until its speed no longer grows
    const float top = r.car.speedKmh;
    EXPECT_GT(top, 150.0f);
    EXPECT_LE(top, r.car.topSpeedKmh);
    // The front face stands 30 m ahead of the car's position in both cases, and half the thickness
    // is added to get the box's centre. At 150 km/h the car covers about 0.69 m in a 1/60 s frame,
    // more than the thin wall's 0.3 m, so an overlap test at frame ends alone could miss it.
    const float front = r.car.transform().position().z + 30;
    r.box("Wall", {0, 5, front + c.thickness / 2}, {60, 10, c.thickness});
    r.step(60 * 3);
    EXPECT_LT(r.car.transform().position().z, front) << "the car passed the wall's front face";
  }
}

TEST(Driving, SteeringNarrowsWithSpeed) {
  Road r;
  r.car.steerInput = 1;
  r.step(60);
  const float atRest = r.car.steerAngle;
  EXPECT_FLOAT_EQ(atRest, r.car.maxSteerAngle);
  r.car.steerInput = 0;
  r.step(30);
  ASSERT_GT(r.accelerateTo(120), 0);
  r.car.steerInput = 1;
  r.step(2);
  r.car.steerInput = -1;
  r.step(60);
  EXPECT_LT(r.car.steerAngle, 0);
  EXPECT_LT(-r.car.steerAngle, atRest / 2);
}

TEST(Driving, BackwardThrottleBrakesThenReverses) {
  Road r;
  ASSERT_GT(r.accelerateTo(30), 0);
  r.car.throttleInput = -1;
  r.step();
  EXPECT_EQ(r.car.currentGear, 1) << "still rolling forward: the pedal brakes";
  int f = 0;
  // The speed is signed, so going below -5 means the car has come to a stop and is now rolling
  // backward.
  while (r.car.speedKmh > -5 && f < 600) {
    r.step();
    ++f;
  }
  EXPECT_EQ(r.car.currentGear, -1);
  EXPECT_LT(r.car.speedKmh, -5);
}

TEST(Driving, EngineOffGivesNoDriveUntilItRunsAgain) {
  Road r;
  r.car.setEngineRunning(false);
  r.car.throttleInput = 1;
  r.step(120);
  EXPECT_LT(std::abs(r.car.speedKmh), 0.5f);
  r.car.setEngineRunning(true);
  r.step(120);
  EXPECT_GT(r.car.speedKmh, 10);
}

TEST(Driving, HandbrakeStopsTheCar) {
  Road r;
  ASSERT_GT(r.accelerateTo(60), 0);
  r.car.throttleInput = 0;
  r.car.handbrakeInput = true;
  r.step(60 * 5);
  EXPECT_LT(std::abs(r.car.speedKmh), 1);
}

TEST(Driving, GearsShiftByThemselvesOrOnlyOnRequest) {
  Road automatic;
  ASSERT_GT(automatic.accelerateTo(90), 0);
  EXPECT_GE(automatic.car.currentGear, 2);

  Road semi;
  semi.car.semiAutoGear = true;
  ASSERT_GT(semi.accelerateTo(40), 0);
  // The throttle is still at full from accelerateTo, so these five seconds give the gearbox every
  // reason to shift up by itself.
  semi.step(60 * 5);
  EXPECT_EQ(semi.car.currentGear, 1) << "held in first gear";
  EXPECT_LE(semi.car.engineRpm, semi.car.maxRpm);
  semi.car.GearUp();
  EXPECT_EQ(semi.car.currentGear, 2);
  // Forward gears count from 1, so the highest one equals the number of ratios, and further
  // requests must leave it there.
  for (int i = 0; i < 10; ++i) semi.car.GearUp();
  EXPECT_EQ(semi.car.currentGear, static_cast<int>(semi.car.gearRatios.size()));
}

TEST(Driving, DisabledControllerLeavesAPlainBodyAndDrivesAgainWhenEnabled) {
  Road r;
  // The throttle is held through the disabled second and never set again, so the car must pick it
  // up once it is enabled.
  r.car.throttleInput = 1;
  r.car.setEnabled(false);
  r.step(60);
  EXPECT_LT(r.car.transform().position().y, -0.1f) << "the body settles on the road without its wheels";
  r.car.setEnabled(true);
  r.step(120);
  EXPECT_GT(r.car.speedKmh, 10);
  EXPECT_EQ(r.car.wheelsOnGround, 4);
}

}  // namespace
}  // namespace sd::test
