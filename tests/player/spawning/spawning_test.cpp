// Placing the player in a scene, switching its model, and summoning pets.
#include "player/spawning.hpp"

#include <gtest/gtest.h>

#include "enemies/ai_set.hpp"
#include "enemies/ally_brain.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "player/attack_trigger.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The member order matters: world needs to exist before the physics system is added to it, and
// logs is built first and destroyed last, so it also captures lines logged while the world is
// being built or torn down.
struct Scene {
  log::Capture logs;
  World world;
  Physics& physics = world.addSystem<Physics>(world);
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(kDt);
  }
  GameObject& at(const char* name, Vec3 p, float yaw = 0) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(p);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    return o;
  }
};

// The named point wins over the spawner's own place: the player starts at (1, 0, 1), the spawner
// stands at (5, 0, 5), and the expected result is the position and 90 degree yaw of PlayerSpawn2.
// PlayerSpawn1 is a decoy that catches a search taking the first point it meets.
TEST(SpawnPlayer, ArrivingPlayerGoesToItsNamedPointAndKeepsTheOnlyMainCamera) {
  Scene s;
  GameObject& own = s.at("PlayerCamera", {});
  own.tag = "MainCamera";
  GameObject& player = s.at("Player", {1, 0, 1});
  player.tag = "Player";
  player.addComponent<CharacterStatus>().spawnPointName = "PlayerSpawn2";
  // Maincam tells the player's own camera from the other two. All three carry the MainCamera tag,
  // so the tag alone could not decide which one survives.
  player.addComponent<AttackTriggerC>().Maincam = &own;
  GameObject& sceneCam = s.at("SceneCamera", {});
  sceneCam.tag = "MainCamera";
  GameObject& other = s.at("OtherCamera", {});
  other.tag = "MainCamera";
  s.at("PlayerSpawn1", {50, 0, 0});
  s.at("PlayerSpawn2", {-20, 0, 30}, 90);
  GameObject& point = s.at("SpawnPoint", {5, 0, 5});
  point.addComponent<SpawnPlayerC>();
  // Handles: the removed cameras are freed at the end of the frame.
  const Handle<GameObject> sceneCamAlive = &sceneCam, otherAlive = &other, ownAlive = &own;
  s.step(2);
  EXPECT_EQ(player.transform().position(), Vec3(-20, 0, 30));
  EXPECT_LT(angleBetween(player.transform().rotation(), Quat::euler(0, 90, 0)), 0.01f);
  EXPECT_FALSE(sceneCamAlive);
  EXPECT_FALSE(otherAlive);
  EXPECT_TRUE(ownAlive);
  EXPECT_EQ(s.world.findGameObjectsWithTag("MainCamera").size(), 1u);
  EXPECT_EQ(s.world.findGameObjectsWithTag("Player").size(), 1u) << "re-placed, not duplicated";
}

// An unmatched name does not fall back to the spawner's own position (5, 0, 5); the player keeps
// (1, 0, 1).
TEST(SpawnPlayer, UnknownSpawnPointLeavesThePlayerWhereItIs) {
  Scene s;
  GameObject& player = s.at("Player", {1, 0, 1});
  player.tag = "Player";
  player.addComponent<CharacterStatus>().spawnPointName = "Nowhere";
  s.at("SpawnPoint", {5, 0, 5}).addComponent<SpawnPlayerC>();
  s.step(2);
  EXPECT_EQ(player.transform().position(), Vec3(1, 0, 1));
}

// With no active player in the scene, the spawner makes a copy of its template at its own position
// and hands that copy to the enemy brain, which was given no target here.
TEST(SpawnPlayer, NewPlayerIsMadeAtThePointAndTheEnemiesFollowIt) {
  Scene s;
  GameObject& templ = s.at("PlayerTemplate", {});
  templ.tag = "Player";
  // The template already carries the Player tag, so it has to be inactive. The tag search further
  // down is expected to return the copy and not this object.
  templ.setActive(false);
  GameObject& enemy = s.at("Thug", {10, 0, 0});
  enemy.tag = "Enemy";
  auto& brain = enemy.addComponent<AIsetC>();
  GameObject& point = s.at("SpawnPoint", {5, 0, 5}, 45);
  point.addComponent<SpawnPlayerC>().player = &templ;
  s.step(2);
  GameObject* spawned = s.world.findWithTag("Player");
  ASSERT_NE(spawned, nullptr);
  EXPECT_NE(spawned, &templ);
  EXPECT_EQ(spawned->transform().position(), Vec3(5, 0, 5));
  EXPECT_EQ(brain.followTarget.get(), spawned);
}

// Each round fires one summoning shot and keeps a handle to the pet it produced. After the second
// round the first handle must be empty and the second must hold a pet whose master is the hero.
TEST(SpawnPet, SummoningTwiceLeavesOneNewestPet) {
  Scene s;
  GameObject& hero = s.at("Hero", {0, 0, 0}, 30);
  hero.tag = "Player";
  auto& attack = hero.addComponent<AttackTriggerC>();
  GameObject& petTemplate = s.at("WolfTemplate", {});
  petTemplate.setActive(false);
  petTemplate.addComponent<CharacterStatus>();
  petTemplate.addComponent<AllyBrain>();
  GameObject& shotTemplate = s.at("SummonShot", {});
  shotTemplate.setActive(false);
  shotTemplate.addComponent<ProjectileStatus>();
  shotTemplate.addComponent<SpawnPetC>().petPrefab = &petTemplate;
  // This frame lets the hero's components start before the first shot; both templates are inactive
  // by now and stay out of it.
  s.step();
  std::vector<Handle<GameObject>> pets;
  for (Vec3 at : {Vec3{2, 0, 2}, Vec3{4, 0, 4}}) {
    GameObject& shot = s.world.instantiate(shotTemplate, at, Quat::identity());
    // The shooter is set before the copy is activated, so it is already known when the shot's
    // components first run. The pet's master and the hero's pet field both depend on it.
    shot.getComponent<ProjectileStatus>()->shooter = &hero;
    shot.setActive(true);
    const Handle<GameObject> shotAlive = &shot;
    s.step(2);
    EXPECT_FALSE(shotAlive) << "the summoning shot is used up";
    ASSERT_NE(attack.pet.get(), nullptr);
    pets.push_back(attack.pet.get());
  }
  EXPECT_FALSE(pets[0]) << "the old pet died";
  ASSERT_TRUE(pets[1]);
  // The shot was at height 0, so the pet appears 0.3 above it. The exact match also means the pet
  // has not moved in the frames since it was summoned.
  EXPECT_EQ(pets[1]->transform().position(), Vec3(4, 0.3f, 4));
  EXPECT_EQ(pets[1]->getComponent<AllyBrain>()->master.get(), &hero);
}

// The player is created by its member initialiser, which runs after the Scene base is built and
// before the constructor body, so the body can already add components to it. The plain pointers
// hold nothing usable until the body assigns them.
struct Switcher : Scene {
  Switcher() {
    player.addComponent<CharacterController>();
    kit = &player.addComponent<StateMachineAttackAnimator>();
    attack = &player.addComponent<AttackTriggerC>();
    change = &player.addComponent<ChangePlayer>();
    for (int i = 0; i < 3; ++i) {
      GameObject& m = world.createObject("Model" + std::to_string(i));
      m.transform().setParent(&player.transform(), false);
      animators.push_back(&m.addComponent<Animator>());
      models.push_back(&m);
      // Every model gets its own capsule, so a wrong index shows up in the numbers. For i = 2 the
      // radius is 0.3 + 0.2 = 0.5, the height 1.6 + 0.4 = 2.0 and the centre 0.8 + 0.2 = 1.0, half
      // the height, which keeps the capsule's foot at the player's origin.
      change->players.push_back({&m, 0.3f + 0.1f * static_cast<float>(i), 1.6f + 0.2f * static_cast<float>(i),
                                 Vec3{0, 0.8f + 0.1f * static_cast<float>(i), 0}});
    }
  }
  GameObject& player = world.createObject("Player");
  StateMachineAttackAnimator* kit;
  AttackTriggerC* attack;
  ChangePlayer* change;
  std::vector<GameObject*> models;
  std::vector<Animator*> animators;
};

TEST(ChangePlayer, ShowsOneModelFitsTheCapsuleAndPointsTheKitAtIt) {
  Switcher s;
  s.step();
  s.change->ActivePlayerWithIndex(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.models[static_cast<size_t>(i)]->activeSelf(), i == 2);
  auto* capsule = s.player.getComponent<CharacterController>();
  EXPECT_FLOAT_EQ(capsule->radius, 0.5f);
  EXPECT_FLOAT_EQ(capsule->height, 2.0f);
  EXPECT_EQ(capsule->center, Vec3(0, 1.0f, 0));
  EXPECT_EQ(s.kit->animator.get(), s.animators[2]);
  EXPECT_EQ(s.attack->mainModel.get(), s.models[2]);
  EXPECT_EQ(s.change->GetActivePlayerIndex(), 2);
}

// Three models give the valid indices 0 to 2. Index 3 is refused with a log line, and model 1,
// chosen just before, stays both visible and current.
TEST(ChangePlayer, NoActiveModelCountsAsTheFirstAndABadIndexChangesNothing) {
  Switcher s;
  for (GameObject* m : s.models) m->setActive(false);
  s.step();
  EXPECT_EQ(s.change->GetActivePlayerIndex(), 0);
  s.change->ActivePlayerWithIndex(1);
  s.change->ActivePlayerWithIndex(3);
  EXPECT_TRUE(s.models[1]->activeSelf());
  EXPECT_TRUE(s.logs.contains("no model 3"));
  EXPECT_EQ(s.change->GetActivePlayerIndex(), 1);
}

}  // namespace
}  // namespace sd
