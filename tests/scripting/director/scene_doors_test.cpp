// A door that swings on its hinge, worked by a zone's scene event: the "KitchenDoor" fixture
// scene (tests/fixtures/scripting/scenes) with the shipped door controller, stepped frame by
// frame. The walking player enters the zone before the door, the door opens with its collider
// off, the player walks through, and two seconds later the collider is back and the door shuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class KitchenDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addSystem<AnimationSystem>(world);
    std::ifstream in("tests/fixtures/scripting/scenes/KitchenDoor.json");
    ASSERT_TRUE(in) << "the fixture scene is missing";
    world.content().addDocument("scenes/KitchenDoor.json", nlohmann::json::parse(in));
    world.scenes().loadScene("KitchenDoor");
    step(2);
    door = world.findByPath("KitchenDoorSet/Door");
    player = world.findByPath("Player");
    car = world.findByPath("PlayerVehicle");
    ASSERT_TRUE(door && player && car);
    box = door->getComponent<BoxCollider>();
    animator = door->getComponent<Animator>();
    walker = player->getComponent<CharacterController>();
    ASSERT_TRUE(box && animator && walker);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // The player walks north at 3 m/s for `seconds`.
  void walk(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      walker->move(Vec3{0, -0.1f, 3.0f * kDt});
      step();
    }
  }
  // How far the door has turned from shut, in degrees.
  float opened() const { return angleBetween(door->transform().rotation(), Quat::identity()); }
  // Whether a ray across the doorway, at chest height, meets the door.
  bool doorwayBlocked() {
    const auto hit = physics.raycast({0.2f, 1.2f, 3.0f}, {0, 0, 1}, 4.0f);
    return hit && hit->gameObject == door;
  }

  World world;  // the repository's content/: the shipped door controller
  Physics& physics = world.addSystem<Physics>(world);
  GameObject *door = nullptr, *player = nullptr, *car = nullptr;
  BoxCollider* box = nullptr;
  Animator* animator = nullptr;
  CharacterController* walker = nullptr;
};

TEST_F(KitchenDoor, OpensForTheWalkerWithItsColliderOffThenShutsWithItBack) {
  EXPECT_TRUE(doorwayBlocked()) << "shut, the door stops a walker";

  // The car is no walking player: it does not set the zone's events off.
  car->transform().setPosition({0, 1, 3.9f});
  step(5);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(animator->currentState().isName("Closed"));
  car->transform().setPosition({6, 1, -4});
  step(2);

  // From z = -4 the capsule's front reaches the zone (from z = 3.2) in about 2.3 s.
  float t = 0;
  while (box->enabled() && t < 4) {
    walk(kDt);
    t += kDt;
  }
  ASSERT_FALSE(box->enabled()) << "the zone never opened the door";
  EXPECT_NEAR(t, 2.3f, 0.2f);
  EXPECT_TRUE(animator->getBool("RightDoor"));
  walk(0.7f);
  EXPECT_NEAR(opened(), 95, 1) << "swung open and held";
  EXPECT_FALSE(doorwayBlocked());

  walk(1.1f);  // 1.8 s open: the player is through and the door still stands open
  EXPECT_GT(player->transform().position().z, 6.0f) << "the walker went through the doorway";
  EXPECT_FALSE(box->enabled());
  step(18);  // 2.1 s
  EXPECT_TRUE(box->enabled()) << "the collider comes back after two seconds";
  EXPECT_FALSE(animator->getBool("RightDoor"));
  EXPECT_TRUE(animator->currentState().isName("Closing"));
  step(42);  // 0.7 s more: shut
  EXPECT_TRUE(animator->currentState().isName("Closed"));
  EXPECT_LT(opened(), 0.5f);
  EXPECT_TRUE(doorwayBlocked()) << "shut again, it stops a walker again";
}

// Re-opened while it shuts, the door swings open again from where its leaf is: from one frame to
// the next the leaf never turns more than one frame's swing (95 degrees in 0.6 s), at whatever
// moment of the shut swing the door is opened again.
TEST_F(KitchenDoor, ReOpenedWhileItShutsItSwingsOpenFromWhereItIs) {
  constexpr float kSwingPerFrame = 95.0f / 0.6f * kDt;
  struct Case {
    int framesShutting;  // frames of the shut swing before the door is opened again
    float before;        // about where the leaf is then, degrees from shut
  };
  const Case cases[] = {{2, 92.4f}, {7, 79.2f}, {19, 47.5f}, {31, 15.8f}, {36, 2.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesShutting << " frames into the shut swing");
    animator->setBool("RightDoor", true);
    step(45);
    ASSERT_NEAR(opened(), 95, 0.5f) << "open to start with";
    animator->setBool("RightDoor", false);
    float last = opened(), largest = 0;
    auto frame = [&] {
      step();
      largest = std::max(largest, std::abs(opened() - last));
      last = opened();
    };
    for (int i = 0; i < c.framesShutting; ++i) frame();
    ASSERT_TRUE(animator->currentState().isName("Closing"));
    EXPECT_NEAR(opened(), c.before, 1.5f) << "part shut";
    animator->setBool("RightDoor", true);
    for (int i = 0; i < 45; ++i) frame();
    EXPECT_TRUE(animator->currentState().isName("Open"));
    EXPECT_NEAR(opened(), 95, 0.5f) << "open again";
    EXPECT_LE(largest, kSwingPerFrame + 0.05f) << "the leaf jumped";
  }
  // Shut in full after all that, it still ends shut.
  animator->setBool("RightDoor", false);
  step(45);
  EXPECT_TRUE(animator->currentState().isName("Closed"));
  EXPECT_LT(opened(), 0.5f);
}

// A zone's binding that cannot be bound is logged as the zone's own, not as a button's click.
TEST(ZoneEvents, ABadBindingIsLoggedAsTheZonesEvent) {
  World world;
  world.addSystem<Physics>(world);
  std::ifstream in("tests/fixtures/scripting/scenes/BadDoorZone.json");
  ASSERT_TRUE(in) << "the fixture scene is missing";
  world.content().addDocument("scenes/BadDoorZone.json", nlohmann::json::parse(in));
  log::Capture capture;
  world.scenes().loadScene("BadDoorZone");
  world.step(kDt);
  ASSERT_EQ(capture.lines().size(), 1u);
  const std::string& line = capture.lines()[0];
  EXPECT_NE(line.find("DoorSet/DiningSide: ZoneEvents onPlayerEnter binding 0: operation "
                      "'OpenKitchenDoor' takes an argument"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find("onClick"), std::string::npos) << line;
}

}  // namespace
}  // namespace sd
