// The combat brain: waking, chasing, giving up, attacking with its wind-up, flinching, and the
// big enemy's choice between punching and shooting.
#include <cmath>

#include "enemy_fixture.hpp"
#include "platform/core/scene_manager.hpp"

namespace sd::test {
namespace {

struct WakeCase {
  const char* name;
  Vec3 playerAt;  // the enemy stands at the origin
  int hurtBy;     // damage taken before, 0 for none
  bool wakes;
};

class Waking : public testing::TestWithParam<WakeCase> {};

TEST_P(Waking, ByDistanceHeightOrAHit) {
  const WakeCase c = GetParam();
  EnemyWorld w;
  // Far players stand on a block of their own height so that they are not falling.
  w.player(c.playerAt);
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  brain.approachDistance = 2;
  w.step(2);
  if (c.hurtBy) brain.status()->health -= c.hurtBy;
  w.step(2);
  EXPECT_EQ(brain.followState == AIState::Moving, c.wakes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Enemy, Waking,
                         testing::Values(WakeCase{"at 15 units", {15, 1, 0}, 0, false},
                                         WakeCase{"at 14.5 units", {14.5f, 1, 0}, 0, true},
                                         WakeCase{"4.5 above", {5, 5.5f, 0}, 0, false},
                                         WakeCase{"3.9 above", {5, 4.9f, 0}, 0, true},
                                         WakeCase{"hurt, player at 60", {60, 1, 0}, 1, true}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(EnemyBrain, ChasesThenGivesUpBeyondLostSightHealedAndIdle) {
  EnemyWorld w;
  CharacterStatus& hero = w.player({10, 1, 0});
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  w.step(2);
  EXPECT_EQ(brain.followState, AIState::Moving);
  EXPECT_EQ(brain.followTarget.get(), &hero.gameObject());
  const float before = brain.transform().position().x;
  w.seconds(0.5);
  EXPECT_NEAR(brain.transform().position().x - before, 4 * 0.5f, 0.3f)
      << "walks at its speed toward the target";

  brain.status()->health = 40;
  hero.transform().setPosition({150, 1, 0});
  w.step(2);
  EXPECT_EQ(brain.followState, AIState::Idle);
  EXPECT_EQ(brain.status()->health, brain.status()->maxHealth) << "heals fully when it gives up";
  w.seconds(1);
  EXPECT_EQ(brain.followState, AIState::Idle) << "full health: the far target does not wake it again";
}

TEST(EnemyBrain, EqualDistancesKeepTheFirstCandidateTheQueryFinds) {
  EnemyWorld w;
  w.fighter("Left", "Player", {-5, 1, 0});
  w.fighter("Right", "Ally", {5, 1, 0});
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  w.step(1);
  std::vector<Collider*> found;
  w.physics.overlapSphere(brain.transform().position(), brain.detectRange, found);
  GameObject* first = nullptr;
  for (Collider* c : found)
    if (!first && (c->gameObject().compareTag("Player") || c->gameObject().compareTag("Ally")))
      first = &c->gameObject();
  ASSERT_NE(first, nullptr);
  w.step(1);
  EXPECT_EQ(brain.followTarget.get(), first);
}

// The brain attacks a target in reach; a "Flinch" at `flinchAt` seconds after the attack
// starts (negative: none) may cancel its hit.
struct WindUpCase {
  const char* name;
  double flinchAt;
  bool stability;
  bool hitSpawned;
  bool stillKnockedBack;  // 0.37 s after the attack started
};

class WindUp : public testing::TestWithParam<WindUpCase> {};

TEST_P(WindUp, AHitDuringTheWindUpCancelsTheSpawn) {
  const WindUpCase c = GetParam();
  EnemyWorld w;
  w.player({1.5f, 1, 0});
  GameObject& punch = w.hitTemplate("Punch");
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  brain.bulletPrefab = &punch;
  brain.stability = c.stability;
  w.step(1);  // start
  w.step(1);  // wakes
  w.step(1);  // in reach: the attack starts
  ASSERT_TRUE(brain.attacking);
  if (c.flinchAt >= 0) {
    w.seconds(c.flinchAt);
    brain.gameObject().sendMessage("Flinch", Vec3{1, 0, 0});
  }
  w.seconds(0.35 - std::max(0.0, c.flinchAt));
  EXPECT_EQ(w.copiesOf("Punch") > 0, c.hitSpawned) << c.name;
  EXPECT_EQ(brain.flinch, c.stillKnockedBack) << "the knock-back lasts 0.2 s";
}

INSTANTIATE_TEST_SUITE_P(Enemy, WindUp,
                         testing::Values(WindUpCase{"no flinch", -1, false, true, false},
                                         WindUpCase{"flinch in the wind-up", 0.1, false, false, false},
                                         WindUpCase{"flinch after the hit", 0.32, false, true, true},
                                         WindUpCase{"stable enemy", 0.1, true, true, false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return n;
                         });

TEST(EnemyBrain, AttacksAboutEveryEightTenthsOfASecondWhileTheTargetStaysInReach) {
  EnemyWorld w;
  w.player({1.5f, 1, 0});
  GameObject& punch = w.hitTemplate("Punch");
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  brain.bulletPrefab = &punch;
  int spawned = 0;
  int last = 0;
  for (int i = 0; i < 200; ++i) {  // 4 s
    w.step();
    const int now = w.copiesOf("Punch");
    if (now > last) ++spawned;
    last = now;
  }
  EXPECT_EQ(spawned, 5) << "one hit every attackCast + attackDelay = 0.8 s";
}

// A level hides its enemy group (a cut-scene, the end of a fight) and shows it again: a brain
// switched off mid-attack or mid-flinch must come back standing and fighting.
TEST(EnemyBrain, SwitchedOffMidAttackOrFlinchItComesBackStandingAndFighting) {
  for (const bool flinched : {false, true}) {
    SCOPED_TRACE(flinched ? "mid-flinch" : "mid-attack");
    EnemyWorld w;
    w.player({1.5f, 1, 0});
    GameObject& punch = w.hitTemplate("Punch");
    AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
    brain.bulletPrefab = &punch;
    w.step(3);  // awake and in reach: the attack winds up
    ASSERT_TRUE(brain.attacking);
    if (flinched) {
      brain.gameObject().sendMessage("Flinch", Vec3{1, 0, 0});
      w.step();
      ASSERT_TRUE(brain.flinch);
    }
    brain.gameObject().setActive(false);
    w.step();
    brain.gameObject().setActive(true);
    w.step();
    EXPECT_FALSE(brain.flinch);
    const Vec3 at = brain.transform().position();
    const int before = w.copiesOf("Punch");
    w.seconds(1);
    EXPECT_LT((brain.transform().position() - at).length(), 0.05f) << "no knock-back left to slide on";
    EXPECT_GT(w.copiesOf("Punch"), before) << "it attacks again";
  }
}

TEST(EnemyBrain, AFlinchKnocksItBackAboutOnePointTwoUnits) {
  EnemyWorld w;
  w.player({6, 1, 0});
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  brain.speed = 0;  // stands, facing the player once awake
  w.step(3);
  const Vec3 before = brain.transform().position();
  brain.gameObject().sendMessage("Flinch", Vec3{0, 0, 1});
  w.seconds(0.3);
  const Vec3 after = brain.transform().position();
  EXPECT_NEAR(before.x - after.x, 1.2f, 0.15f) << "slides away from the target it faces";
  EXPECT_NEAR(after.z, before.z, 0.05f) << "the message's direction is not used";
  EXPECT_EQ(brain.followState, AIState::Moving);
}

struct SideCase {
  const char* tag;
  bool hurt;
};

TEST(EnemyBrain, ItsHitsHurtThePlayersSideOnly) {
  for (const SideCase c : {SideCase{"Player", true}, SideCase{"Ally", true}, SideCase{"Enemy", false},
                           SideCase{"civil", false}}) {
    EnemyWorld w;
    CharacterStatus& victim = w.fighter("Victim", c.tag, {1.2f, 1, 0});
    GameObject& punch = w.hitTemplate("Punch");
    AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
    brain.bulletPrefab = &punch;
    w.player({1.8f, 1, 0.6f});  // something to attack, just behind the victim
    w.seconds(1.5);
    EXPECT_EQ(victim.health < victim.maxHealth, c.hurt) << c.tag;
  }
}

// The city loads beside the loading screen, which stays the active scene: the brain's hit is a
// copy of a template of the city and must meet the player there (each scene is its own physics
// space), as it did not after a level started from the level select.
TEST(EnemyBrain, ItsHitsLandInALevelLoadedBesideTheActiveScene) {
  EnemyWorld w;
  Scene& city = *w.world.scenes().activeScene();
  CharacterStatus& hero = w.player({1.2f, 1, 0});
  GameObject& punch = w.hitTemplate("Punch");
  AIsetC& brain = w.enemy<AIsetC>({0, 1, 0});
  brain.bulletPrefab = &punch;
  w.world.scenes().setActiveScene(w.world.scenes().createScene("Loading"));
  w.seconds(1.5);
  EXPECT_LT(hero.health, hero.maxHealth);
  int copies = 0;
  for (const auto& o : w.world.objects())
    if (!o->destroyed() && o->name == "Punch(Clone)") {
      EXPECT_EQ(o->scene(), &city);
      ++copies;
    }
  EXPECT_GT(copies, 0);
}

struct BigCase {
  float distance;
  bool punches;
};

TEST(BigEnemy, PunchesWithinFourUnitsAndShootsBeyond) {
  for (const BigCase c : {BigCase{4.0f, true}, BigCase{4.01f, false}}) {
    EnemyWorld w;
    w.player({c.distance, 1, 0});
    GameObject& melee = w.hitTemplate("Melee");
    GameObject& shot = w.hitTemplate("Shot");
    AIsetC_ForBigEnemy& brain = w.enemy<AIsetC_ForBigEnemy>({0, 1, 0}, "Hulk");
    brain.approachDistance = 8;
    brain.speed = 0;
    brain.MeleePrefab = &melee;
    brain.bulletPrefab = &shot;
    w.seconds(0.5);
    EXPECT_EQ(w.copiesOf("Melee"), c.punches ? 1 : 0) << c.distance;
    EXPECT_EQ(w.copiesOf("Shot"), c.punches ? 0 : 1) << c.distance;
  }
}

TEST(EnemyBrain, WithoutAStatusItLogsAndStaysStill) {
  EnemyWorld w;
  w.player({3, 1, 0});
  GameObject& o = w.world.createObject("Broken");
  o.transform().setPosition({0, 1, 0});
  o.addComponent<CharacterController>();
  log::Capture capture;
  auto& brain = o.addComponent<AIsetC>();
  w.step(3);
  EXPECT_TRUE(capture.contains("no CharacterStatus"));
  EXPECT_FALSE(brain.enabled());
  EXPECT_EQ(brain.followState, AIState::Idle);
}

}  // namespace
}  // namespace sd::test
