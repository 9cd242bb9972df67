// The player selection screen: stepping through the three entries, buying with coins, the
// free-coin videos, and the chosen index carried into the level.
#include "menu_fixture.hpp"
#include "menus/gameplay.hpp"

namespace sd::test {
namespace {

// Drives the selection screen by its buttons and reads the result from the card, the models and
// the preferences. The index on show is kept with the world and outlives the scene, while
// ownership is stored under car1 and car2 for the second and third entries.
class Selection : public MenuTest {
 protected:
  void openSelection() {
    open("PlayerSelection");
    frames(1);
    // Found again on each call, because loading the scene replaces its objects and a pointer from
    // an earlier visit would be stale.
    screen = find<gameplay>();
    ASSERT_NE(screen, nullptr);
  }
  std::string price() { return text("SelectionCanvas/Card/Prices/Price"); }
  bool buyShown() { return shown("SelectionCanvas/Card/Buy"); }
  bool playShown() { return shown("SelectionCanvas/Card/Play"); }
  bool lockShown() { return shown("SelectionCanvas/Card/Lock"); }
  // The filled part of a stat bar, where 1 is a full bar.
  float bar(const char* name) {
    return at(std::string("SelectionCanvas/Card/") + name)->getComponent<Image>()->fillAmount();
  }

  gameplay* screen = nullptr;
};

TEST_F(Selection, StartsOnTheFreeEntryWithItsStats) {
  // The call returns a reference, so the test can plant an old index. Opening the screen must put
  // it back to 0.
  gameplay::count(world) = 2;  // left over from an earlier visit
  openSelection();
  EXPECT_EQ(gameplay::count(world), 0);
  EXPECT_EQ(price(), "FREE");
  EXPECT_FALSE(buyShown());
  EXPECT_FALSE(lockShown());
  EXPECT_TRUE(playShown());
  EXPECT_FLOAT_EQ(bar("HealthFiller"), 0.6f);
  EXPECT_FLOAT_EQ(bar("DefenceFiller"), 0.5f);
  EXPECT_TRUE(shown("Models/Ryan"));
  EXPECT_FALSE(shown("Models/Leo"));
  EXPECT_FALSE(canvasOn("BuyCanvas"));
  EXPECT_FALSE(canvasOn("NotEnoughCoinsCanvas"));
  EXPECT_FALSE(canvasOn("NoticeCanvas"));
}

TEST_F(Selection, LockedEntriesShowTheirPriceAndLockText) {
  openSelection();
  struct Step {
    const char* button;
    int count;
    const char* price;
    const char* lock;
    const char* model;
    float attack;
  };
  // The third row repeats the second because a further Next on the last entry changes nothing: the
  // index stays at 2 and does not wrap to 0.
  const Step steps[] = {
      {"Next", 1, "2,000", "This Player Will unlock after 4th level", "Models/Leo", 0.8f},
      {"Next", 2, "3,500", "This Player Will unlock after 7th level", "Models/Maya", 1.0f},
      {"Next", 2, "3,500", "This Player Will unlock after 7th level", "Models/Maya", 1.0f},  // the last entry
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(click(std::string("SelectionCanvas/") + s.button));
    EXPECT_EQ(gameplay::count(world), s.count);
    // The screen keeps its own copy of the index, which has to follow the shared one on each step.
    EXPECT_EQ(screen->p, s.count);
    EXPECT_EQ(price(), s.price);
    EXPECT_EQ(text("SelectionCanvas/Card/Lock/PlayerLevel"), s.lock);
    EXPECT_TRUE(buyShown());
    EXPECT_TRUE(lockShown());
    EXPECT_FALSE(playShown());
    EXPECT_TRUE(shown(s.model));
    EXPECT_FLOAT_EQ(bar("AttackFiller"), s.attack);
  }
  EXPECT_FALSE(shown("Models/Leo"));
}

TEST_F(Selection, BuyingTheSecondEntryNeedsTwoThousandCoins) {
  struct Case {
    int32_t coins;
    bool confirms;
  };
  // Tries both sides of the price: 1999 coins are refused, 2000 are enough.
  for (const Case c : {Case{1999, false}, Case{2000, true}}) {
    // Both cases share one world, so coins and ownership are set afresh for each.
    setPref("TotalScore", c.coins);
    setPref("car1", 0);
    openSelection();
    ASSERT_TRUE(click("SelectionCanvas/Next"));
    ASSERT_TRUE(click("SelectionCanvas/Card/Buy"));
    EXPECT_EQ(canvasOn("BuyCanvas"), c.confirms) << c.coins;
    EXPECT_EQ(canvasOn("NotEnoughCoinsCanvas"), !c.confirms) << c.coins;
    EXPECT_FALSE(canvasOn("SelectionCanvas"));
    // Buy just opens a question. The coins go when Yes is clicked, and 2000 less 2000 leaves 0.
    EXPECT_EQ(pref("TotalScore"), c.coins) << "nothing is taken yet";
    if (!c.confirms) {
      ASSERT_TRUE(click("NotEnoughCoinsCanvas/Box/Ok"));
      EXPECT_TRUE(canvasOn("SelectionCanvas"));
      EXPECT_EQ(pref("car1"), 0);
      continue;
    }
    ASSERT_TRUE(click("BuyCanvas/Box/Yes"));
    frames(1);  // the screen's frame shows what is owned
    EXPECT_EQ(pref("TotalScore"), 0);
    EXPECT_EQ(pref("car1"), 1);
    // The spelling is the screen's own and is compared letter for letter. The text can be read
    // although the price group is hidden, since a path also finds inactive objects.
    EXPECT_EQ(price(), "Purcahsed");
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(lockShown());
    EXPECT_FALSE(shown("SelectionCanvas/Card/Prices"));
    EXPECT_TRUE(canvasOn("SelectionCanvas"));
    EXPECT_EQ(text("SelectionCanvas/Coins/Balance"), "0");
  }
}

TEST_F(Selection, CoinsFromAVideoCountAtOnce) {
  setPref("TotalScore", 1900);
  openSelection();
  // The panel opens at once, but the coins arrive with the next frame. 1900 and 100 make 2000,
  // exactly the price of the second entry, so the purchase that follows also proves the new
  // balance is used.
  screen->adcoins();
  EXPECT_TRUE(shown("SelectionCanvas/ConfirmPanel"));
  frames(1);
  EXPECT_EQ(pref("TotalScore"), 2000);
  EXPECT_EQ(text("SelectionCanvas/Coins/Balance"), "2000");
  ASSERT_TRUE(click("SelectionCanvas/Next"));
  ASSERT_TRUE(click("SelectionCanvas/Card/Buy"));
  EXPECT_TRUE(canvasOn("BuyCanvas"));
}

TEST_F(Selection, SteppingBackOverOwnedAndFreeEntries) {
  setPref("car1", 1);
  openSelection();
  click("SelectionCanvas/Next");
  EXPECT_EQ(price(), "Purcahsed");
  EXPECT_TRUE(playShown());
  click("SelectionCanvas/Next");
  EXPECT_EQ(price(), "3,500");
  click("SelectionCanvas/Previous");
  EXPECT_EQ(price(), "Purcahsed");
  EXPECT_FALSE(lockShown());
  EXPECT_TRUE(playShown());
  // Whatever writes the price, an owned entry on show says so again on the next frame.
  at("SelectionCanvas/Card/Prices/Price")->getComponent<Text>()->text = "2,000";
  // Owned state is written again while the screen steps, so a price put there by other code does
  // not last.
  frames(1);
  EXPECT_EQ(price(), "Purcahsed");
  click("SelectionCanvas/Previous");
  EXPECT_EQ(price(), "FREE");
  EXPECT_TRUE(playShown());
  EXPECT_FALSE(buyShown());
  click("SelectionCanvas/Previous");
  // Stepping back stops at the first entry, as stepping forward stops at the last.
  EXPECT_EQ(gameplay::count(world), 0) << "no step before the first entry";
}

TEST_F(Selection, TheEntryOnShowIsTheLevelsPlayerAndAVisitLaterStartsAgainAtTheFirst) {
  setPref("car2", 1);
  openSelection();
  click("SelectionCanvas/Next");
  click("SelectionCanvas/Next");
  ASSERT_TRUE(click("SelectionCanvas/Card/Play"));
  EXPECT_EQ(activeScene(), "CrazyLevelScene");
  // The index survives the change of scene, which is how the level learns the chosen player.
  // Coming back to the selection sets it to 0.
  EXPECT_EQ(gameplay::count(world), 2);
  openSelection();
  EXPECT_EQ(gameplay::count(world), 0);
  ASSERT_TRUE(click("SelectionCanvas/Back"));
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(Selection, AGrantByVideoOwnsTheEntryAndANotWatchedVideoLendsIt) {
  openSelection();
  click("SelectionCanvas/Next");
  screen->ifVideoNotWatched();
  // A video not watched makes the entry playable without storing anything, so car1 stays 0. A
  // watched one stores ownership and leaves the coins alone.
  EXPECT_EQ(pref("car1"), 0);
  EXPECT_TRUE(playShown()) << "playable this time";
  screen->ifVideoWatched();
  EXPECT_EQ(pref("car1"), 1);
  EXPECT_EQ(pref("TotalScore"), 0) << "no coins taken";
  EXPECT_TRUE(canvasOn("SelectionCanvas"));
}

}  // namespace
}  // namespace sd::test
