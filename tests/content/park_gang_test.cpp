// The shipped city's park gang, the "Gangster"s that the ball's explosion throws: fighters who
// hit the player they swing at and leave a body when they fall, who are thrown as ragdolls and
// stand up fighting again, and who stand beyond their give-up distance from every level's route
// and story zone, so that no level's scenes are mobbed by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/ai_set.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"
#include "support/test_services.hpp"
#include "vehicles/explosion.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.05f;

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from `p` to the rectangle that `a` and `b` span: a walk or drive between
// two guidance targets on the city's street grid stays inside it.
float toSpan(Vec3 p, Vec3 a, Vec3 b) {
  const float dx = std::max({std::min(a.x, b.x) - p.x, 0.0f, p.x - std::max(a.x, b.x)});
  const float dz = std::max({std::min(a.z, b.z) - p.z, 0.0f, p.z - std::max(a.z, b.z)});
  return std::hypot(dx, dz);
}

class ParkGang : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, kDt);
    GameObject* gang = world_.findByPath("ParkGang");
    ASSERT_NE(gang, nullptr);
    for (Transform* child : gang->transform().children())
      if (auto* brain = child->gameObject().getComponent<AIsetC>()) gangsters_.push_back(brain);
    ASSERT_EQ(gangsters_.size(), 4u);
    auto* roots = world_.findObjectOfType<dogsactive>();
    ASSERT_NE(roots, nullptr);
    player_ = roots->getActivePlayer();
    ASSERT_NE(player_, nullptr);
    playerStatus_ = player_->getComponent<CharacterStatus>();
    ASSERT_NE(playerStatus_, nullptr);
  }
  // In play (the opening cut-scene over, the information box confirmed), the player standing
  // `metres` south of the gang's first member.
  void playBeside(float metres) {
    auto* quest = world_.findObjectOfType<QuestManager>();
    ASSERT_NE(quest, nullptr);
    seconds(5);
    quest->StartOk();
    seconds(0.5f);
    player_->transform().setPosition(gangsters_[0]->transform().position() + Vec3{0, 0, -metres});
    ASSERT_TRUE(player_->compareTag("Player"));
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) world_.step(kDt);
  }
  int liveCopies(const std::string& name) const {
    int n = 0;
    for (const auto& o : world_.objects())
      if (!o->destroyed() && o->name == name + "(Clone)") ++n;
    return n;
  }

  World world_;
  std::vector<AIsetC*> gangsters_;
  GameObject* player_ = nullptr;
  CharacterStatus* playerStatus_ = nullptr;
};

TEST_F(ParkGang, AGangsterThatSwingsHitsThePlayerAndLeavesABodyWhenItFalls) {
  log::Capture log;
  for (AIsetC* g : gangsters_) {
    SCOPED_TRACE(g->gameObject().path());
    ASSERT_NE(g->bulletPrefab.get(), nullptr);
    const auto* hit = g->bulletPrefab.get()->getComponent<ProjectileStatus>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->shooterTag, "Enemy");
    EXPECT_NE(g->attackPoint.get(), &g->gameObject()) << "hits land in front of it, not in its own capsule";
    EXPECT_NE(g->gameObject().getComponent<CharacterStatus>()->deathBody.get(), nullptr);
  }
  playBeside(3);
  const int full = playerStatus_->health;
  int frames = 0;
  while (playerStatus_->health == full && frames++ < 200) world_.step(kDt);
  EXPECT_LT(playerStatus_->health, full) << "the gang woke, closed in and swung, and the blows landed";
  EXPECT_FALSE(log.contains("no hit template")) << "every swing spawned its hit";

  // The gangster felled: its dead body takes its place, named after its look.
  CharacterStatus* first = gangsters_[0]->gameObject().getComponent<CharacterStatus>();
  first->Death();
  world_.step(kDt);
  EXPECT_EQ(liveCopies("GangMemberDeadBody"), 1);
  EXPECT_FALSE(log.contains("didn't assign the Death Body"));
}

TEST_F(ParkGang, TheExplosionThrowsTheGangAsRagdollsAndTheyStandUpFightingAgain) {
  playBeside(2);
  auto* blast = world_.findObjectOfType<ExplosionScript>();
  ASSERT_NE(blast, nullptr);
  std::vector<Vec3> stood;
  for (AIsetC* g : gangsters_) stood.push_back(g->transform().position());
  blast->StartExplosion();
  seconds(0.5f);
  for (AIsetC* g : gangsters_) EXPECT_FALSE(g->gameObject().activeSelf()) << g->gameObject().path();
  EXPECT_EQ(liveCopies("badguyRagdoll"), 2) << "the two \"Gangster\"s";
  EXPECT_EQ(liveCopies("badGirlRagdoll"), 2) << "the two \"Gangster_Female\"s";
  int thrown = 0;
  for (const Handle<GameObject>& doll : ExplosionScript::destroyRag(world_)) {
    ASSERT_TRUE(doll);
    const auto* torso = doll.get()->getComponentInChildren<Rigidbody>();
    ASSERT_NE(torso, nullptr);
    if (torso->velocity().length() > 1 ||
        flat(torso->transform().position(), doll.get()->transform().position()) > 1)
      ++thrown;
  }
  EXPECT_EQ(thrown, 4);

  seconds(8.5f);
  EXPECT_EQ(liveCopies("badguyRagdoll") + liveCopies("badGirlRagdoll"), 0);
  for (size_t i = 0; i < gangsters_.size(); ++i) {
    AIsetC* g = gangsters_[i];
    SCOPED_TRACE(g->gameObject().path());
    EXPECT_TRUE(g->gameObject().activeSelf());
    EXPECT_TRUE(g->enabled());
    EXPECT_LT(flat(g->transform().position(), stood[i]), 3.0f) << "where it stood";
  }
  player_->transform().setPosition(gangsters_[0]->transform().position() + Vec3{0, 0, -2});
  const int before = playerStatus_->health;
  int frames = 0;
  while (playerStatus_->health == before && frames++ < 200) world_.step(kDt);
  EXPECT_LT(playerStatus_->health, before) << "back on its feet, the gang fights";
}

TEST_F(ParkGang, StandsBeyondItsGiveUpDistanceFromEveryLevelsRouteAndStoryZone) {
  auto* quest = world_.findObjectOfType<QuestManager>();
  auto* director = world_.findObjectOfType<UsefulFunctions>();
  ASSERT_NE(quest, nullptr);
  ASSERT_NE(director, nullptr);
  ASSERT_GE(director->arrowTargets.size(), 10u);
  const float far = gangsters_[0]->lostSight;
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    const size_t l = static_cast<size_t>(level);
    ASSERT_TRUE(quest->zonePositions[l]);
    ASSERT_TRUE(director->vehiclePosition[l]);
    const Vec3 car = director->vehiclePosition[l].get()->transform().position();
    // The route: the start, the car, then each guidance target in order (the car's door rides
    // with the car, so it is where the car starts).
    std::vector<Vec3> route = {quest->zonePositions[l].get()->transform().position(), car};
    for (const Handle<GameObject>& t : director->arrowTargets[l].targets) {
      ASSERT_TRUE(t);
      route.push_back(t.get()->compareTag("sitInCar") ? car : t.get()->transform().position());
    }
    for (const AIsetC* g : gangsters_)
      for (size_t i = 0; i + 1 < route.size(); ++i)
        EXPECT_GT(toSpan(g->transform().position(), route[i], route[i + 1]), far)
            << g->gameObject().path() << " by the way from target " << i << " to " << i + 1;
  }
  // Every story zone, the levels' gang zones and the doors' zones among them.
  int zones = 0;
  for (const char* root : {"StoryZones", "StoryDoors", "EnemyGroups"}) {
    GameObject* r = world_.findByPath(root);
    ASSERT_NE(r, nullptr) << root;
    for (Collider* c : r->getComponentsInChildren<Collider>(true)) {
      if (!c->isTrigger || c->gameObject().getComponent<AIsetC>()) continue;
      ++zones;
      for (const AIsetC* g : gangsters_)
        EXPECT_GT(flat(g->transform().position(), c->transform().position()), far)
            << g->gameObject().path() << " near " << c->gameObject().path();
    }
  }
  EXPECT_GT(zones, 40);
}

}  // namespace
}  // namespace sd
