// The enemy-group watcher, the enemy introduction camera and the teleporter (player/).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/teleporter.hpp"
#include "story/guidance.hpp"

namespace sd {
namespace {

// Loop counts in these tests turn into seconds through this step: 30 steps are 0.5 s, 90 more
// reach 2.0 s.
constexpr float kDt = 1.0f / 60.0f;

// A world with one watcher and a car, to which a test adds gangs. `world` has to stay the first
// member, because the initializers of the other two create their objects in it.
struct Groups {
  World world;
  CountChild& watcher = world.createObject("Watcher").addComponent<CountChild>();
  GameObject& car = world.createObject("Car");
  // Members start switched off, so one found active after a step was revealed by the watcher. The
  // order of the calls is the order in which the watcher scans the groups.
  GameObject& group(const char* name, int members) {
    GameObject& g = world.createObject(name);
    for (int i = 0; i < members; ++i) {
      GameObject& m = world.createObject("Member");
      m.transform().setParent(&g.transform(), false);
      m.setActive(false);
    }
    watcher.mainLevels.emplace_back(&g);
    return g;
  }
  GameObject& member(GameObject& g, int i) { return g.transform().child(i)->gameObject(); }
};

// Three members in the first group hold the scan there. Destroying two of them leaves one, which
// lets the scan reveal it and move on to the second group.
TEST(CountChild, ScanStopsAtTheFirstGroupWithMoreThanOneMember) {
  Groups s;
  s.watcher.Car = &s.car;
  GameObject& first = s.group("Gang1", 3);
  GameObject& second = s.group("Gang2", 1);
  s.world.step(kDt);
  EXPECT_FALSE(s.member(second, 0).activeSelf()) << "not revealed while the first group has three";
  EXPECT_TRUE(s.car.activeSelf()) << "the car shows while the first group is active";
  s.world.destroy(s.member(first, 0));
  s.world.destroy(s.member(first, 1));
  s.world.step(kDt);
  s.world.step(kDt);
  EXPECT_TRUE(s.member(first, 0).activeSelf()) << "the first group's last member is revealed";
  EXPECT_TRUE(s.member(second, 0).activeSelf()) << "and the scan goes on to the second";
  // The second group stays active here, so the car going off shows that it follows the first group
  // and not just any active one.
  first.setActive(false);
  s.world.step(kDt);
  EXPECT_FALSE(s.car.activeSelf());
}

// The sleeping group has four members, enough to stop the scan if it were counted. `Car` is left
// unset, so the watcher also has to step without one.
TEST(CountChild, InactiveGroupsAreSkipped) {
  Groups s;
  GameObject& sleeping = s.group("Gang1", 4);
  sleeping.setActive(false);
  GameObject& awake = s.group("Gang2", 1);
  s.world.step(kDt);
  EXPECT_TRUE(s.member(awake, 0).activeSelf());
}

TEST(EnemyCutScene, KeepsTheGameplayCameraOffWhileItLooksAndBringsItBack) {
  World world;
  GameObject& mainCam = world.createObject("MainCamera");
  GameObject& actor = world.createObject("Boss");
  actor.transform().setPosition({10, 0, 0});
  GameObject& from = world.createObject("ShotStart");
  from.transform().setPosition({0, 2, -10});
  GameObject& camObject = world.createObject("EnemyCam");
  auto& cam = camObject.addComponent<EnemyCutScene>();
  cam.mainCam = &mainCam;
  cam.speed = 5;
  cam.enemy.push_back({&actor, &from});
  world.step(kDt);
  cam.StartCutscene(0, 2);
  for (int i = 0; i < 30; ++i) world.step(kDt);
  EXPECT_FALSE(mainCam.activeSelf());
  EXPECT_EQ(camObject.transform().position(), Vec3(0, 2, -10)) << "it turns but does not move";
  // The shot starts at (0, 2, -10) and the actor stands at (10, 0, 0). A dot product above 0.999
  // means the camera faces it within about 2.6 degrees.
  const Vec3 towards = (actor.transform().position() - camObject.transform().position()).normalized();
  EXPECT_GT(dot(camObject.transform().forward(), towards), 0.999f);
  for (int i = 0; i < 90; ++i) world.step(kDt);  // 2.0 s: the look ended at 1.5
  EXPECT_TRUE(camObject.activeSelf());
  // These 40 steps bring the total to 160, about 2.7 s, by when the camera has switched itself off
  // and the gameplay camera on.
  for (int i = 0; i < 40; ++i) world.step(kDt);
  EXPECT_FALSE(camObject.activeSelf());
  EXPECT_TRUE(mainCam.activeSelf());
}

TEST(TeleporterC, PlayerEnteringNamesTheSpawnPointAndLoadsTheScene) {
  World world;
  // An empty scene under the name the teleporter loads, so that the load has a document to read.
  world.content().addDocument("scenes/Level1.json", nlohmann::json{{"objects", nlohmann::json::array()}});
  world.addSystem<Physics>(world);
  GameObject& pad = world.createObject("Teleporter");
  auto& box = pad.addComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {2, 2, 2};
  pad.addComponent<TeleporterC>().spawnPointName = "PlayerSpawn2";
  GameObject& bystander = world.createObject("Walker");
  bystander.addComponent<SphereCollider>().radius = 0.3f;
  // The box reaches 1 unit from the origin, so the walker at x = 5 and the player at y = 10 both
  // start outside it. Each is moved in later, to make a real entry.
  bystander.transform().setPosition({5, 0, 0});
  GameObject& player = world.createObject("Player");
  player.tag = "Player";
  player.addComponent<SphereCollider>().radius = 0.3f;
  auto& status = player.addComponent<CharacterStatus>();
  player.transform().setPosition({0, 10, 0});
  world.step(kDt);
  bystander.transform().setPosition({0, 0, 0});
  world.step(kDt);
  EXPECT_EQ(status.spawnPointName, "") << "only the player teleports";
  // Keeps the player through the scene change, so that `status` still refers to a living component
  // when it is read below.
  world.dontDestroyOnLoad(player);
  player.transform().setPosition({0, 0, 0});
  world.step(kDt);
  EXPECT_EQ(status.spawnPointName, "PlayerSpawn2");
  world.step(kDt);
  ASSERT_NE(world.scenes().activeScene(), nullptr);
  EXPECT_EQ(world.scenes().activeScene()->name(), "Level1");
}

}  // namespace
}  // namespace sd
