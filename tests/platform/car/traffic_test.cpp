// The AI driver of street traffic: routes, corners, brake zones and the car ahead.
#include <gtest/gtest.h>

#include "platform/car/car_fixture.hpp"

namespace sd::test {
namespace {

// A 120 m square block, driven clockwise seen from above (right turns), from the south-west.
constexpr std::initializer_list<Vec2> kBlock = {{0, 60},   {0, 120}, {60, 120}, {120, 120},
                                                {120, 60}, {120, 0}, {60, 0},   {0, 0}};

// The car starts on the block's western edge, heading for the first waypoint at z = 60. The 70
// seconds must be enough for a full lap, so that the step from the last waypoint back to the first
// is covered too.
TEST(Traffic, DriverFollowsItsRouteRoundTheBlockAndStaysNearTheRoad) {
  CarWorld w;
  w.road();
  CarController& car = w.car("Taxi", {0, 0, 2});
  CarAIControl& ai = w.driver(car, w.route("Block", kBlock));
  float worstOffRoad = 0;
  std::vector<int> seen;
  for (int f = 0; f < 60 * 70; ++f) {
    w.step();
    const Vec3 p = car.transform().position();
    // Distance from the square's edges.
    const float off = std::min({std::abs(p.x), std::abs(p.x - 120), std::abs(p.z), std::abs(p.z - 120)});
    // The distance is to the nearest of the four lines x = 0, x = 120, z = 0 and z = 120: a car at
    // (3, 60) gives min(3, 117, 60, 60) = 3.
    worstOffRoad = std::max(worstOffRoad, off);
    // An index is recorded only when it changes, so the list holds the order of the targets and
    // not one entry per frame. The modulo below is the number of waypoints in kBlock.
    if (seen.empty() || seen.back() != ai.waypointIndex) seen.push_back(ai.waypointIndex);
  }
  EXPECT_LT(worstOffRoad, 5.0f) << "it keeps to its lane, round the corners too";
  ASSERT_GE(seen.size(), 9u) << "a whole lap and more";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 8) << "in route order";
  EXPECT_GT(car.transform().up().y, 0.9f);
}

TEST(Traffic, BrakeZoneCapsTheSpeedInsideIt) {
  CarWorld w;
  w.road();
  CarController& car = w.car("Bus", {0, 0, 0});
  CarAIControl& ai = w.driver(car, w.route("Straight", {{0, 400}, {0, 800}}));
  ai.cruiseSpeed = 60;
  GameObject& zone = w.box("Crossing", {0, 1, 250}, {20, 4, 60});
  // As a trigger the box lets the car drive through it instead of standing in its way.
  zone.getComponent<BoxCollider>()->isTrigger = true;
  zone.addComponent<BrakeZone>().targetSpeed = 20;
  float before = 0, insideLate = 0;
  for (int f = 0; f < 60 * 30; ++f) {
    w.step();
    const float z = car.transform().position().z;
    // The zone is centred on z = 250 and 60 m long, so it spans 220 to 280. This window ends
    // before it, while the next one starts 30 m inside, leaving the car room to slow down.
    if (z > 150 && z < 200) before = std::max(before, car.speedKmh);
    if (z > 250 && z < 270) insideLate = std::max(insideLate, car.speedKmh);
  }
  EXPECT_GT(before, 50.0f);
  EXPECT_LT(insideLate, 25.0f);
  EXPECT_GT(car.transform().position().z, 300.0f) << "and it drove on after the zone";
  EXPECT_GT(car.speedKmh, 40.0f);
}

TEST(Traffic, DriverStopsBehindACarStandingInTheWay) {
  CarWorld w;
  w.road();
  CarController& parked = w.car("Parked", {0, 0, 120});
  parked.brakeInput = 1;
  CarController& car = w.car("Follower", {0, 0, 0});
  w.driver(car, w.route("Straight", {{0, 400}}));
  w.step(60 * 25);
  // The gap runs between the two cars' positions, not their bumpers; the bounds below accept 5.2 m
  // to 16.2 m.
  const float gap = parked.transform().position().z - car.transform().position().z;
  EXPECT_GT(gap, 4.2f + 1.0f) << "no bumping";
  EXPECT_LT(gap, 4.2f + 12.0f) << "it came up close";
  EXPECT_LT(std::abs(car.speedKmh), 1.0f);
  EXPECT_NEAR(parked.transform().position().z, 120, 0.5f);
}

TEST(Traffic, EndOfAnOpenRouteStopsTheCar) {
  CarWorld w;
  w.road();
  CarController& car = w.car("Van", {0, 0, 0});
  CarAIControl& ai = w.driver(car, w.route("Short", {{0, 60}, {0, 120}}));
  // Without looping the index has to stay on the last waypoint, 1, instead of wrapping to 0 and
  // sending the car back.
  ai.loop = false;
  w.step(60 * 30);
  EXPECT_LT(std::abs(car.speedKmh), 1.0f);
  EXPECT_LT(car.transform().position().z, 150.0f);
  EXPECT_EQ(ai.waypointIndex, 1);
}

}  // namespace
}  // namespace sd::test
