// The shipped city: a walker can reach every place of the story on foot from the first level's
// start point, and each anchor other work relies on exists.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class City : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, kDt);
    places_ = world_.findByPath("City/CityAnchors/Places");
    ASSERT_NE(places_, nullptr) << "the city has no anchor group of places";
  }
  static constexpr float kDt = 0.05f;
  World world_;  // the tests run in the repository root: its content/
  GameObject* places_ = nullptr;
};

TEST_F(City, NamesThePlacesOtherWorkStandsOn) {
  // A handful per kind of place: the level starts, the story's buildings and their insides.
  for (const char* name : {"StartPoint0", "StartPoint5", "StartPoint9", "StageFront", "Stage", "OfficeDoor",
                           "OfficeChair", "RestaurantTable", "MallInside", "ClothesShop", "ShowroomCar",
                           "SchoolDoor", "ClassroomDoor", "Classroom", "TeacherSpot", "LakeShore"})
    EXPECT_NE(places_->transform().find(name), nullptr) << name;
  for (const char* path : {"City/CityAnchors/Roads/VehicleSpot0", "City/CityAnchors/Roads/StuntRamp",
                           "City/CityAnchors/Views/Lake", "City/Traffic/TrafficRoute0/WayPoint0"})
    EXPECT_NE(world_.findByPath(path), nullptr) << path;
}

TEST_F(City, EveryAnchorIsDocumented) {
  std::ifstream in("docs/city.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  GameObject* anchors = world_.findByPath("City/CityAnchors");
  ASSERT_NE(anchors, nullptr);
  int count = 0;
  for (Transform* group : anchors->transform().children())
    for (Transform* a : group->children()) {
      ++count;
      EXPECT_NE(doc.find("`" + a->gameObject().name + "`"), std::string::npos)
          << a->gameObject().name << " is missing from docs/city.md";
    }
  EXPECT_GT(count, 50);
}

TEST_F(City, AWalkerReachesEveryPlaceFromTheFirstStartPoint) {
  Transform* start = places_->transform().find("StartPoint0");
  ASSERT_NE(start, nullptr);
  struct Walk {
    std::string place;
    Vec3 goal;
    NavMeshAgent* agent;
  };
  std::vector<Walk> walks;
  for (Transform* t : places_->transform().children()) {
    GameObject& o = world_.createObject("Walker to " + t->gameObject().name);
    o.transform().setPosition(start->position());
    auto& agent = o.addComponent<NavMeshAgent>();
    // Fast walkers and coarse steps: the routes are what is tested, not the gait.
    agent.speed = 40;
    agent.acceleration = 200;
    agent.angularSpeed = 3600;
    agent.stoppingDistance = 0.3f;
    walks.push_back({t->gameObject().name, t->position(), &agent});
  }
  world_.step(kDt);
  for (Walk& w : walks) ASSERT_TRUE(w.agent->setDestination(w.goal)) << w.place << ": no mesh near the start";

  for (int frame = 0; frame < 2400; ++frame) {
    world_.step(kDt);
    bool walking = false;
    for (const Walk& w : walks)
      walking = walking || w.agent->pathPending() || w.agent->velocity() != Vec3::zero();
    if (!walking && frame > 2) break;
  }
  for (const Walk& w : walks) {
    const Vec3 at = w.agent->transform().position();
    EXPECT_LT(flat(at, w.goal), 0.8f) << w.place << ": the walker stopped at " << at.x << ", " << at.z
                                      << " instead of " << w.goal.x << ", " << w.goal.z;
    EXPECT_NEAR(at.y, w.goal.y, 0.35f) << w.place << ": on another level than the place";
  }
}

}  // namespace
}  // namespace sd
