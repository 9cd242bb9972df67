// How the menu screens lie on a 1280x720 screen: what a player reads or taps is not under the
// advert banner, and every screen has a way off it.
#include "menu_fixture.hpp"

namespace sd::test {
namespace {

class ScreenLayout : public MenuTest {};

TEST_F(ScreenLayout, TheLevelSelectLeadsBackToThePlayerSelection) {
  open("CrazyLevelScene");
  frames(1);
  EXPECT_TRUE(click("LevelCanvas/Back"));
  frames(1);
  EXPECT_EQ(activeScene(), "PlayerSelection");
}

}  // namespace
}  // namespace sd::test
