// The menus' every-frame work (balances, the free-coin countdown, the reward countdown, the
// selection's owned-entry check) allocates nothing once a screen has settled.
#include "menu_fixture.hpp"
#include "menus/mainmenu.hpp"
#include "support/allocation_counter.hpp"

namespace sd::test {
namespace {

class SteadyFrames : public MenuTest {
 protected:
  size_t allocationsOver(int n) {
    const size_t before = allocationCount();
    frames(n);
    return allocationCount() - before;
  }
};

TEST_F(SteadyFrames, TheMainMenuWithItsLockCountingDown) {
  setPref("watchv", 3);
  setPref("watchtime", 1);
  world.prefs().setString("Firstdate", "12/19/2024 5:07:31 PM");
  openMainMenu();
  run(6);  // the delayed buttons, the adverts' first loads
  ASSERT_GT(allocationCount(), 0u) << "the counter counts";
  EXPECT_EQ(text("MenuCanvas/FreeCoinsPanel/CoinsTimer"), "23:59:53");
  EXPECT_EQ(allocationsOver(30), 0u);
}

TEST_F(SteadyFrames, TheSelectionScreenOnAnOwnedEntry) {
  setPref("car1", 1);
  open("PlayerSelection");
  frames(1);
  ASSERT_TRUE(click("SelectionCanvas/Next"));
  run(1);
  EXPECT_EQ(allocationsOver(30), 0u);
}

}  // namespace
}  // namespace sd::test
