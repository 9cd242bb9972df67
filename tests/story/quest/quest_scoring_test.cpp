// The count-down with its time-up restart, the target panel, and the coins a level pays.
#include "level_fixture.hpp"
#include "story/saved_state.hpp"

namespace sd::test {
namespace {

// These tests let a level's clock run out, lay out its target icons and pay its coins, then
// compare the screen texts, positions and preferences with worked-out numbers. Waiting is done
// with runUntil(), which gives back the time it took, so delays can be checked as well as end
// states. Icon heights start from 190.13 and drop 87.36 per placed icon.
class QuestScoring : public StoryTest {};

TEST_F(QuestScoring, CountDownEndsInTimeUpAndRestartsTheQuestInPlace) {
  Level l({{"Beat the thugs", {{"Thug", 2}}}}, 0);
  l.withIcons({"Thug"});
  l.qm->allowTimer = true;
  l.frame();
  EXPECT_EQ(l.timerText->text, "139") << "on the first frame of the quest";
  l.startPlay();
  // This kill and the move below spoil the starting state on purpose, so the later "2" and the
  // start position can only come from the restart.
  l.qm->targetKilled(&l.world.createObject("Thug"));
  l.player->transform().setPosition(Vec3(300, 0, 300));

  // Each step takes one second and one frame: "0" shows after some 139 s.
  const double toZero = l.runUntil([&] { return l.timerText->text == "0"; }, 200);
  // The clock already ran during the opening, so the cut-scene and the 0.2 s after it are taken
  // off the full 139 steps.
  EXPECT_NEAR(toZero, 139 * (1 + kDt) - kCutsceneSeconds - 0.2, 2);
  const double toTimeUp = l.runUntil([&] { return Level::textOf(l.banner) == "TIME UP !"; }, 5);
  EXPECT_NEAR(toTimeUp, 1, 2 * kDt);
  EXPECT_TRUE(l.bannerAnim->isPlaying("GameOver_Open"));
  l.run(2.05);
  EXPECT_TRUE(l.bannerAnim->isPlaying("GameOver_Close"));
  EXPECT_EQ(l.player->transform().position(), Vec3(300, 0, 300)) << "not restarted yet";

  // About three seconds after the banner appeared, the quest starts over without a scene load.
  l.run(1);
  EXPECT_EQ(l.player->transform().position(), l.starts[0]->transform().position())
      << "back at the start point";
  EXPECT_NEAR(l.icons[0]->transform().localPosition().y, 102.77f, 1e-3) << "laid out afresh from 190.13";
  EXPECT_EQ(Level::countOf(l.icons[0]), "2") << "amounts read afresh from the definition";
  EXPECT_TRUE(l.qm->startQuest);
  EXPECT_EQ(QuestManager::skipvalue(l.world), 0) << "the failure counter is not involved";
  EXPECT_FALSE(l.gameOver->gameObject().activeSelf());
  l.run(5);
  EXPECT_EQ(l.timerText->text, "0") << "no count-down after the restart";
}

TEST_F(QuestScoring, IconsStackInTheirOwnOrder) {
  Level l({{"Two kinds", {{"A", 4}, {"B", 7}}}});
  // The icon order B, C, A differs from the quest's A, B. B takes the first slot at 190.13 - 87.36
  // = 102.77 and A the second at 15.41; C has no target and uses up no slot.
  l.withIcons({"B", "C", "A"});
  l.frame();
  GameObject *b = l.icons[0], *c = l.icons[1], *a = l.icons[2];
  EXPECT_TRUE(b->activeSelf());
  EXPECT_NEAR(b->transform().localPosition().y, 102.77f, 1e-3);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NEAR(a->transform().localPosition().y, 15.41f, 1e-3);
  EXPECT_EQ(a->transform().localPosition().x, -40) << "x is kept";
  EXPECT_EQ(a->transform().localPosition().z, 0);
  EXPECT_EQ(Level::countOf(b), "7");
  EXPECT_EQ(Level::countOf(a), "4");
  EXPECT_FALSE(c->activeSelf()) << "an icon without a target keeps its scene state";
  EXPECT_EQ(c->transform().localPosition(), Vec3(-40, 500, 3));
  // The pivot is left at the height of the last icon placed.
  EXPECT_NEAR(l.qm->pivotPoint, 15.41f, 1e-3);
  EXPECT_EQ(l.targetPanel->rectTransform().sizeDelta, Vec2(100, 100))
      << "the default layout never resizes the panel";
}

// The level pays 300 coins on going on; a rewarded video watched to the end adds 300 more.
TEST_F(QuestScoring, ALevelPaysThreeHundredOrSixHundredWithTheVideo) {
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "with the video" : "without the video");
    // A quest without targets is enough here, since counters do not decide success.
    Level l({QuestDef{"Win"}});
    l.withAds();
    l.world.prefs().setInt("TotalScore", 50);
    l.startPlay();
    l.winToSuccessScreen();
    if (watch) {
      l.qm->DoubleScore();
      // The confirmation panel signals the payment. The wait may also end by running out of time,
      // hence the assertion after it.
      l.runUntil([&] { return l.confirm->activeSelf(); }, 5);
      ASSERT_TRUE(l.confirm->activeSelf()) << "the reward was paid";
      EXPECT_EQ(l.pref("TotalScore"), 350);
      EXPECT_FALSE(l.doubleReward->interactable);
      EXPECT_FALSE(l.doubleReward->click()) << "a second press is not possible";
      l.qm->closepanell();
      EXPECT_FALSE(l.confirm->activeSelf());
    }
    l.qm->hideSuccessStartNext();
    // The balance goes from 50 to 350, or with the video to 350 and then 650.
    EXPECT_EQ(l.pref("TotalScore"), watch ? 650 : 350);
    EXPECT_EQ(l.scoreText->text, watch ? "650" : "350");
  }
}

TEST_F(QuestScoring, CoinsSaturateAtTheInt32Limits) {
  struct Case {
    int32_t balance, amount, expected;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // kMax - 300 plus 300 just fits, while kMax - 100 plus 300 would pass the limit by 200 and is
  // held at kMax. At the other end kMin + 10 less 300 is held at kMin. A plain signed addition
  // would be undefined behaviour in those cases.
  for (const Case& c : {Case{100, 300, 400}, Case{kMax - 300, 300, kMax}, Case{kMax - 100, 300, kMax},
                        Case{kMax, kMax, kMax}, Case{kMin + 10, -300, kMin}, Case{500, -200, 300}})
    EXPECT_EQ(addCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;

  // The level reward and the double reward both go through it.
  Level l({QuestDef{"Win"}});
  l.world.prefs().setInt("TotalScore", kMax - 100);
  l.frame();
  // The first reward reaches the limit from 100 below it; the second starts at the limit and must
  // not wrap to a negative balance.
  l.qm->DualScore();
  EXPECT_EQ(l.pref("TotalScore"), kMax);
  l.qm->questProgression();
  EXPECT_EQ(l.pref("TotalScore"), kMax);
}

}  // namespace
}  // namespace sd::test
