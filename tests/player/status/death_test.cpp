// The death rule on the fixture level: the player's death saves its record and opens the
// game-over flow; an enemy's death is counted by the quest controller before the object goes;
// both leave their dead body 1.3 units lower.
#include "fight_fixture.hpp"
#include "platform/prefs/preferences.hpp"
#include "story/quest_manager.hpp"

namespace sd::test {
namespace {

CharacterStatus& statusOf(World& w, const char* name) {
  GameObject* o = w.find(name);
  EXPECT_NE(o, nullptr) << name;
  return *o->getComponent<CharacterStatus>();
}

TEST(CharacterStatusDeath, ThePlayerSavesItsRecordAndTheGameIsOver) {
  FightWorld w;
  w.loadFight();
  QuestManager* quest = QuestManager::Instance(w.world);
  ASSERT_NE(quest, nullptr);
  CharacterStatus& hero = statusOf(w.world, "Hero");
  EXPECT_EQ(hero.OnDamage(60, 0), "50");
  EXPECT_TRUE(hero.isDeath);
  EXPECT_TRUE(quest->death) << "GameOver ran";
  const Preferences& prefs = w.world.prefs();
  EXPECT_EQ(prefs.getString("TempName"), "Hero");
  EXPECT_EQ(prefs.getInt("TempPlayerLevel"), 4);
  EXPECT_EQ(prefs.getInt("TempPlayerATK"), 12);
  EXPECT_EQ(prefs.getInt("TempPlayerMaxHP"), 100);
  EXPECT_EQ(prefs.getInt("Saved"), 1);
  EXPECT_EQ(prefs.getInt("PreviousSave"), 1);

  w.step();
  EXPECT_EQ(w.world.find("Hero"), nullptr) << "removed at the end of the frame";
  GameObject* body = w.world.find("DeadBody(Clone)");
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->transform().position().y, 1 - 1.3f, 1e-4);
  w.seconds(3.1);
  EXPECT_TRUE(w.world.findByPath("GameOverScreen")->activeSelf()) << "the game-over screen follows";
}

TEST(CharacterStatusDeath, AnEnemyIsCountedWhileItStillExists) {
  FightWorld w;
  w.loadFight();
  QuestManager* quest = QuestManager::Instance(w.world);
  ASSERT_NE(quest, nullptr);
  ASSERT_EQ(quest->Amount.size(), 1u);
  ASSERT_EQ(quest->Amount[0], 2);
  CharacterStatus& thug = statusOf(w.world, "Thug");
  thug.OnDamage(100, 0);
  EXPECT_EQ(quest->Amount[0], 1);
  EXPECT_FALSE(quest->death);
  w.step();
  GameObject* body = w.world.find("DeadBody(Clone)");
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(body->transform().position().y, -0.3f, 1e-4);

  log::Capture capture;
  statusOf(w.world, "Thug").OnDamage(100, 0);  // the second one has no dead body
  EXPECT_EQ(quest->Amount[0], 0);
  EXPECT_TRUE(capture.contains("This Object didn't assign the Death Body"));
}

}  // namespace
}  // namespace sd::test
