// The shipped city's enemies: every level's group holds the fighters its quest counts, by the
// exact names the quest counts, armed and with their dead bodies; each gang zone shows a leader
// of its own group with both cameras set.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "enemies/detect_player.hpp"
#include "enemies/enemy_brain.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

bool isUnder(const GameObject& o, const GameObject& root) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

class CityEnemies : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, 0.05f);
    quests_ = world_.findObjectOfType<Quests>();
    quest_ = world_.findObjectOfType<QuestManager>();
    ASSERT_NE(quests_, nullptr);
    ASSERT_NE(quest_, nullptr);
  }
  GameObject* group(int level) const {
    const std::vector<Handle<GameObject>*> groups = {
        &quest_->zone1enemies, &quest_->zone2enemies, &quest_->zone3enemies, &quest_->zone4enemies,
        &quest_->zone5enemies, &quest_->zone6enemies, &quest_->zone7enemies, &quest_->zone8enemies,
        &quest_->zone9enemies, &quest_->zone10enemies};
    return groups[static_cast<size_t>(level)]->get();
  }
  World world_;
  Quests* quests_ = nullptr;
  QuestManager* quest_ = nullptr;
};

TEST_F(CityEnemies, EachLevelsGroupHoldsTheFightersItsQuestCountsReadyToFight) {
  for (int level = 0; level < 10; ++level) {
    GameObject* g = group(level);
    ASSERT_NE(g, nullptr) << "level " << level + 1;
    std::map<std::string, int> fighters;
    for (Transform* child : g->transform().children()) {
      GameObject& o = child->gameObject();
      auto* brain = o.getComponent<EnemyBrain>();
      if (!brain) continue;
      ++fighters[o.name];
      auto* status = o.getComponent<CharacterStatus>();
      ASSERT_NE(status, nullptr) << o.path();
      EXPECT_NE(status->deathBody.get(), nullptr) << o.path() << " leaves no dead body";
      EXPECT_NE(brain->bulletPrefab.get(), nullptr) << o.path() << " has nothing to hit with";
      EXPECT_GT(status->maxHealth, 0) << o.path();
    }
    const AllQuests& q = quests_->allQuests[static_cast<size_t>(level)];
    std::map<std::string, int> wanted;
    for (const Kill& k : q.targets) wanted[k.target] += k.amount;
    EXPECT_EQ(fighters, wanted) << "level " << level + 1;
  }
}

TEST_F(CityEnemies, TheFourFinisherEnemiesStandInTheStory) {
  std::map<std::string, int> seen;
  for (int level = 0; level < 10; ++level)
    for (Transform* child : group(level)->transform().children())
      if (child->gameObject().getComponent<EnemyBrain>()) ++seen[child->gameObject().name];
  for (const char* name : {"Spider", "SpiderMan", "Hulk", "Wolverine"}) EXPECT_GT(seen[name], 0) << name;
}

// A fighter, a guard's way point or a respawn point inside a building (a ring round an area on a
// 4 m pavement reaches into the block) is out of every player's reach: the level's target could
// never be beaten. Tested at waist height while the groups are still switched off, so only the
// city's solids answer.
TEST_F(CityEnemies, EveryFighterWayPointAndSpawnPointStandsClearOfTheCitysSolids) {
  Physics* physics = world_.system<Physics>();
  ASSERT_NE(physics, nullptr);
  std::vector<Collider*> found;
  int spots = 0;
  for (int level = 0; level < 10; ++level) {
    GameObject* g = group(level);
    ASSERT_FALSE(g->activeInHierarchy()) << "level " << level + 1 << ": the groups wait switched off";
    std::vector<GameObject*> all = {g};
    for (size_t i = 0; i < all.size(); ++i)
      for (Transform* child : all[i]->transform().children()) all.push_back(&child->gameObject());
    for (GameObject* each : all) {
      GameObject& o = *each;
      const bool fighter = o.getComponent<EnemyBrain>() && o.transform().parent() == &g->transform();
      if (!fighter && o.name.rfind("WayPoint", 0) != 0 && o.name.rfind("RobberSpawn", 0) != 0) continue;
      Vec3 at = o.transform().position();
      at.y = 1.05f;  // a standing capsule's centre over the pavement
      physics->overlapSphere(at, 0.4f, found);
      ++spots;
      for (const Collider* c : found)
        ADD_FAILURE() << o.path() << " stands inside " << c->gameObject().path();
    }
  }
  EXPECT_GE(spots, 30) << "every level's fighters, the guards' loop and the robbers' spawns were tested";
}

TEST_F(CityEnemies, EveryGangZoneShowsALeaderOfItsOwnGroup) {
  int zones = 0;
  for (int level = 0; level < 10; ++level) {
    GameObject* g = group(level);
    for (DetectPlayer* zone : g->getComponentsInChildren<DetectPlayer>(true)) {
      ++zones;
      GameObject* leader = zone->targetObject.get();
      ASSERT_NE(leader, nullptr) << zone->gameObject().path();
      EXPECT_TRUE(isUnder(*leader, *g)) << zone->gameObject().path();
      EXPECT_NE(leader->getComponent<EnemyBrain>(), nullptr);
      EXPECT_NE(zone->MainCamera.get(), nullptr);
      EXPECT_NE(zone->EnemyCamera.get(), nullptr);
      EXPECT_NE(zone->instructText.get(), nullptr);
      EXPECT_TRUE(zone->isRotate) << "armed";
    }
  }
  EXPECT_EQ(zones, 6);
}

}  // namespace
}  // namespace sd
