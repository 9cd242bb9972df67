// The minimap camera stands straight above what it follows, looking down with north up: the
// target while it is shown, else the first shown of its stand-ins (the car the player drives,
// the ball), and where it last stood when none is shown.
#include <gtest/gtest.h>

#include "platform/actionkit/orbit_camera.hpp"
#include "platform/core/world.hpp"

namespace sd::test {
namespace {

struct MinimapWorld {
  MinimapWorld() {
    player = &world.createObject("Player");
    player->transform().setPosition({10, 1, 20});
    car = &world.createObject("Car");
    car->transform().setPosition({-40, 0.5f, 5});
    ball = &world.createObject("Ball");
    ball->transform().setPosition({70, 1, -30});
    ball->setActive(false);
    GameObject& c = world.createObject("MinimapCamera");
    cam = &c.addComponent<MinimapCamera>();
    cam->target = player;
    cam->followWhenHidden = {ball, car};
    cam->height = 150;
  }
  Vec3 at() {
    world.step(1.0f / 60);
    return cam->transform().position();
  }
  World world;
  GameObject *player, *car, *ball;
  MinimapCamera* cam;
};

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(MinimapCamera, FollowsTheTargetElseTheFirstShownStandIn) {
  MinimapWorld w;
  expectNear(w.at(), {10, 151, 20});
  const Vec3 down = w.cam->transform().forward();
  EXPECT_NEAR(down.y, -1, 1e-4f) << "looking straight down";
  EXPECT_NEAR(w.cam->transform().up().z, 1, 1e-4f) << "north (+Z) at the top of the map";

  w.player->setActive(false);  // at the wheel
  expectNear(w.at(), {-40, 150.5f, 5});
  w.car->transform().setPosition({-60, 0.5f, 8});
  expectNear(w.at(), {-60, 150.5f, 8});

  w.ball->setActive(true);  // turned into the ball: it comes first
  expectNear(w.at(), {70, 151, -30});

  w.ball->setActive(false);
  w.car->setActive(false);
  expectNear(w.at(), {70, 151, -30});  // nothing shown: it stays where it was

  w.player->setActive(true);
  w.player->transform().setPosition({12, 1, 25});
  expectNear(w.at(), {12, 151, 25});
}

TEST(MinimapCamera, AFollowedObjectDestroyedIsPassedOver) {
  MinimapWorld w;
  w.player->setActive(false);
  w.world.destroy(*w.car);
  w.ball->setActive(true);
  expectNear(w.at(), {70, 151, -30});
  w.world.destroy(*w.player);
  w.ball->transform().setPosition({71, 1, -31});
  SCOPED_TRACE("no target: the camera does not move");
  expectNear(w.at(), {70, 151, -30});
}

}  // namespace
}  // namespace sd::test
