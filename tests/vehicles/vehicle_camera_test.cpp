// The chase camera: its place behind the target, the viewpoint switch on C, and the line of
// sight that pulls it in for a wall at the raised ray's height but not for a low obstacle.
#include "vehicles/vehicle_camera.hpp"

#include <cmath>

#include "platform/physics/layers.hpp"
#include "vehicle_fixture.hpp"

namespace sd::test {
namespace {

struct CameraWorld : VehicleWorld {
  CameraWorld() {
    target = &object("Car", {0, 0, 0});
    camera = &object("Camera").addComponent<VehicleCamera>();
    camera->target = target;
  }
  void pressC() {
    world.input().queue(InputEvent{InputEvent::Kind::KeyDown, "c"});
    step();
    world.input().queue(InputEvent{InputEvent::Kind::KeyUp, "c"});
    step();
  }
  GameObject* target;
  VehicleCamera* camera;
};

TEST(VehicleCamera, ManViewSitsBehindAndAboveAtItsPitch) {
  CameraWorld w;
  w.camera->ManViewSet();
  w.seconds(1);
  const Transform& t = w.camera->transform();
  const float pitch = 18.18f * 3.14159265f / 180;
  EXPECT_NEAR(t.position().x, 0, 1e-3);
  EXPECT_NEAR(t.position().z, -2.75f * std::cos(pitch), 1e-3);
  EXPECT_NEAR(t.position().y, 1.7f + 2.75f * std::sin(pitch), 1e-3);
  EXPECT_NEAR(t.eulerAngles().x, 18.18f, 0.05f);
}

TEST(VehicleCamera, TurnsAfterTheTargetsHeadingSmoothly) {
  CameraWorld w;
  w.step(5);
  w.target->transform().setEulerAngles({0, 90, 0});
  w.step(1);
  const float early = w.camera->transform().eulerAngles().y;
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(early, 45) << "does not snap";
  w.seconds(3);
  EXPECT_NEAR(w.camera->transform().eulerAngles().y, 90, 0.5f);
}

TEST(VehicleCamera, CStepsThroughTheViewpointsAndBackToFollowing) {
  for (const int views : {3, 0}) {
    CameraWorld w;
    for (int i = 0; i < views; ++i)
      w.camera->cameraSwitchView.push_back(&w.object("View", {100.0f + i, 5, 0}));
    std::vector<int> seen;
    for (int press = 0; press < 4; ++press) {
      w.pressC();
      seen.push_back(w.camera->Switch);
    }
    EXPECT_EQ(seen, views ? std::vector<int>({1, 2, 3, 0}) : std::vector<int>({0, 0, 0, 0})) << views;
    EXPECT_LT(w.camera->transform().position().x, 50) << "following the target again";
  }
}

struct SightCase {
  const char* name;
  float wallHeight;  // the wall's top; its base on the floor
  uint32_t mask;
  float expectedDistance;
};

TEST(VehicleCamera, AWallOnTheRaisedLineOfSightPullsTheCameraIn) {
  for (const SightCase c : {SightCase{"wall", 12, 1u, 4.0f}, SightCase{"low obstacle", 2, 1u, 7.13f},
                            SightCase{"empty mask", 12, 0, 7.13f}}) {
    CameraWorld w;
    GameObject& wall = w.object("Wall", {0, c.wallHeight / 2, -4.5f});
    wall.addComponent<BoxCollider>().size = {10, c.wallHeight, 1};
    w.camera->lineOfSightMask = c.mask;
    w.camera->Angle = 0;  // level: distances along the ground
    w.step(3);
    EXPECT_NEAR(-w.camera->transform().position().z, c.expectedDistance, 0.05f) << c.name;
  }
}

}  // namespace
}  // namespace sd::test
