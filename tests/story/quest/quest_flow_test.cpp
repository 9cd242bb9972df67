// Loading, counting, the finisher and the success chain of the quest controller.
#include "level_fixture.hpp"
#include "platform/core/log.hpp"

namespace sd::test {
namespace {

// Each test builds a Level from quest definitions and a saved index, advances it with frame() or
// run(), and drives the quest manager or the director directly. Results are read back from the
// counters, the time scale, the active flags, the preferences and the event log. A frame or
// startPlay() has to come before the first kill, because the quest only starts once the level has
// been stepped.
class QuestFlow : public StoryTest {};

GameObject& enemy(Level& l, const std::string& name, Vec3 at) {
  auto& e = l.world.createObject(name);
  e.transform().setPosition(at);
  return e;
}

TEST_F(QuestFlow, KillsCountEveryMatchingTargetDownToZero) {
  Level l({{"Beat the thugs", {{"A", 3}, {"B", 1}}}});
  l.withIcons({"A", "B"});
  l.frame();
  ASSERT_TRUE(l.qm->startQuest);
  // Shared storage means a kill counted by the controller also lowers the definitions' amounts,
  // which the last counter check of this test relies on.
  ASSERT_TRUE(l.qm->Amount.sharesWith(l.quests->Amount))
      << "the controller counts the definitions' own array";

  struct Step {
    const char* killed;
    std::vector<int32_t> amounts;
    const char* iconA;
    const char* iconB;
  };
  // A goes 3, 2, 1, 0 and its fourth kill stays at 0; B goes 1, 0 and stays there too. Bystander
  // matches no target, so nothing moves.
  const Step steps[] = {
      {"A", {2, 1}, "2", "1"}, {"A", {1, 1}, "1", "1"},         {"B", {1, 0}, "1", "0"},
      {"A", {0, 0}, "0", "0"}, {"A", {0, 0}, "0", "0"},  // never below zero
      {"B", {0, 0}, "0", "0"}, {"Bystander", {0, 0}, "0", "0"},
  };
  for (const Step& s : steps) {
    l.qm->targetKilled(&enemy(l, s.killed, Vec3(500, 0, 0)));
    EXPECT_EQ(l.qm->getTargetsAmount().values(), s.amounts) << "after a kill of " << s.killed;
    EXPECT_EQ(Level::countOf(l.icons[0]), s.iconA) << "after a kill of " << s.killed;
    EXPECT_EQ(Level::countOf(l.icons[1]), s.iconB) << "after a kill of " << s.killed;
  }
  EXPECT_EQ(l.quests->getQuestTargetAmount().values(), (std::vector<int32_t>{0, 0}));
  // Both counters are at zero here and the quest still runs; success has to be raised separately,
  // as SuccessLevel() does in a later test.
  EXPECT_TRUE(l.qm->startQuest) << "counters do not decide success";
}

TEST_F(QuestFlow, ANameListedTwiceIsLoweredInBothEntries) {
  Level l({{"Beat the thugs", {{"Thug", 1}, {"Spider", 2}, {"Thug", 2}}}});
  l.frame();
  // One kill lowers entry 0 from 1 to 0 and entry 2 from 2 to 1. The next finds entry 0 already at
  // zero and lowers only entry 2.
  l.qm->targetKilled(&enemy(l, "Thug", Vec3(500, 0, 0)));
  EXPECT_EQ(l.qm->getTargetsAmount().values(), (std::vector<int32_t>{0, 2, 1}));
  l.qm->targetKilled(&enemy(l, "Thug", Vec3(500, 0, 0)));
  EXPECT_EQ(l.qm->getTargetsAmount().values(), (std::vector<int32_t>{0, 2, 0}));
  l.qm->reached("Spider");
  l.qm->consumed("Spider");
  EXPECT_EQ(l.qm->getTargetsAmount().values(), (std::vector<int32_t>{0, 0, 0}))
      << "places and things count alike";
}

TEST_F(QuestFlow, FinisherRunsForNamedEnemiesCloserThanTenUnits) {
  struct Case {
    const char* name;
    float distance;
    bool finisher;
  };
  // The bound is strict: 9.9 triggers and 10.0 does not. Hulk and Spider trigger although the
  // quest lists only Thug, while Thug does not even at 3, so the name decides and not the target
  // list.
  for (const Case& c : {Case{"Hulk", 9.9f, true}, Case{"Hulk", 10.0f, false}, Case{"Spider", 3, true},
                        Case{"Thug", 3, false}}) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.distance));
    Level l({{"Stop them", {{"Thug", 2}}}});
    l.frame();
    const Vec3 at = l.player->transform().position() + Vec3(c.distance, 0, 0);
    l.qm->targetKilled(&enemy(l, c.name, at));
    EXPECT_EQ(l.world.time().timeScale, c.finisher ? 0.4f : 1.0f);
    EXPECT_EQ(l.rotateCamera->activeSelf(), c.finisher);
    // The quest is suspended while the finisher runs, and startQuest comes back together with the
    // normal time scale.
    EXPECT_EQ(l.qm->startQuest, !c.finisher);
    if (!c.finisher) continue;
    EXPECT_FALSE(l.cams->activeSelf());
    // Two seconds of scaled time at 0.4: five seconds of host time.
    const double took = l.runUntil([&] { return l.world.time().timeScale == 1.0f; }, 10);
    EXPECT_NEAR(took, 5, 2 * kDt);
    EXPECT_TRUE(l.qm->startQuest);
    EXPECT_FALSE(l.rotateCamera->activeSelf());
    EXPECT_TRUE(l.cams->activeSelf());
  }
}

TEST_F(QuestFlow, AFinisherCutShortByARestartLeavesNormalSpeed) {
  Level l({{"Stop the Hulk", {{"Hulk", 1}}}});
  l.startPlay();
  l.qm->targetKilled(&enemy(l, "Hulk", l.player->transform().position() + Vec3(2, 0, 0)));
  ASSERT_EQ(l.world.time().timeScale, 0.4f);
  // One host second at 0.4 is 0.4 s of the finisher's two, so the restart lands in the middle of
  // it.
  l.run(1);
  l.qm->Restart();
  l.frame();
  EXPECT_EQ(l.activeScene(), "Loading");
  EXPECT_EQ(l.world.time().timeScale, 1.0f) << "the next scene does not start in slow motion";
}

TEST_F(QuestFlow, SuccessRaisedDuringTheFinisherIsCelebratedRightAfterIt) {
  Level l({{"Stop the Hulk", {{"Hulk", 1}}}});
  l.startPlay();
  l.qm->targetKilled(&enemy(l, "Hulk", l.player->transform().position() + Vec3(2, 0, 0)));
  l.run(1);
  l.director->SuccessLevel();
  // Two host seconds have now passed, 0.8 s of scaled time, so the finisher is still running and
  // isSuccess only remembers the win.
  l.run(1);
  EXPECT_EQ(l.events("level success1"), 0) << "held while the finisher runs";
  EXPECT_TRUE(l.qm->isSuccess);
  l.runUntil([&] { return l.qm->startQuest; }, 10);
  // startQuest returns when the finisher ends; the held success needs one more frame to be
  // handled, which then clears both flags.
  l.frame();
  EXPECT_EQ(l.events("level success1"), 1) << "on the first frame after the finisher";
  EXPECT_FALSE(l.qm->isSuccess);
  EXPECT_FALSE(l.qm->startQuest);
}

TEST_F(QuestFlow, CompletingTheLastStoryLevelOpensFreeRoam) {
  // Eleven definitions give indices 0 to 10. Index 9 is the tenth level, hence "level success10",
  // and index 10 is free roam.
  std::vector<QuestDef> quests(11, QuestDef{"A level", {{"Thug", 1}}});
  Level l(quests, 9);
  l.qm->allowTimer = true;
  l.world.prefs().setInt("SavedQuest", 9);
  l.world.prefs().setInt("TotalScore", 1000);
  l.startPlay();
  EXPECT_TRUE(l.groups[9]->activeSelf());
  l.run(10);
  const std::string shown = l.timerText->text;
  l.winToSuccessScreen();
  // A running count-down would change the text within these five seconds.
  l.run(5);
  EXPECT_EQ(l.timerText->text, shown) << "the count-down stops for the last two levels";
  EXPECT_EQ(l.events("level success10"), 1);
  // The preferences are written during this call, with 1000 + 300 coins, but the new scene is
  // active only after the next frame.
  l.qm->hideSuccessStartNext();
  EXPECT_EQ(l.pref("Quest"), 10);
  EXPECT_EQ(l.pref("SavedQuest"), 10);
  EXPECT_EQ(l.pref("TotalScore"), 1300);
  l.frame();
  EXPECT_EQ(l.activeScene(), "CrazyLevelScene");
}

TEST_F(QuestFlow, ASavedIndexWithoutAQuestShowsTheClosingMessage) {
  // A story index past the definitions, and free roam in a scene that defines only the story.
  for (const int saved : {3, 10}) {
    SCOPED_TRACE("Quest " + std::to_string(saved));
    log::Capture logs;
    // With as many definitions as the saved index, the valid indices end one below it: 3
    // definitions cover 0 to 2, and index 3 finds none.
    Level l(std::vector<QuestDef>(saved, QuestDef{"A level", {{"Thug", 1}}}), saved);
    l.frame();
    EXPECT_TRUE(logs.contains("No further quests are added !"));
    EXPECT_FALSE(l.qm->startQuest);
    EXPECT_EQ(Level::textOf(l.banner), "Game Completed !");
    EXPECT_TRUE(l.bannerAnim->isPlaying("GameOver_Open"));
  }

  Level l(std::vector<QuestDef>(3, QuestDef{"A level", {{"Thug", 1}}}), 3);
  l.frame();
  l.run(2.9);
  EXPECT_EQ(Level::textOf(l.banner), "Game Completed !");
  EXPECT_TRUE(l.targetPanel->gameObject().activeSelf());
  // This crosses the three-second mark, where the second message replaces the first and the target
  // panel goes. The banner closes only some two seconds later.
  l.run(0.2);
  EXPECT_EQ(Level::textOf(l.banner), "FROM NOW, ROBOT RULES !");
  EXPECT_FALSE(l.targetPanel->gameObject().activeSelf());
  EXPECT_FALSE(l.bannerAnim->isPlaying("GameOver_Close"));
  l.run(2);
  EXPECT_TRUE(l.bannerAnim->isPlaying("GameOver_Close"));
  l.run(3);
  EXPECT_EQ(l.activeScene(), "Untitled") << "no scene is loaded";
}

}  // namespace
}  // namespace sd::test
