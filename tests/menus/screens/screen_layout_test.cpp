// How the menu screens lie on a 1280x720 screen: what a player reads or taps is not under the
// advert banner, and every screen has a way off it.
#include "menu_fixture.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd::test {
namespace {

class ScreenLayout : public MenuTest {};

// The banner of the ad SDK: 320 x 50 points at the top centre, one point a pixel at 1280x720
// (screen pixels, origin bottom left, as the UI lays out).
constexpr Rect kBanner{480, 670, 320, 50};

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool onShownCanvas(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

TEST_F(ScreenLayout, NoTextOfAMenuScreenLiesUnderTheBanner) {
  setPref("PrivacyPolicy", 1);
  for (const char* scene : {"MainMenu", "PlayerSelection", "CrazyLevelScene"}) {
    SCOPED_TRACE(scene);
    open(scene);
    run(6);  // past the main menu's decorative bar and its buttons' delays
    for (const Text* t : world.findObjectsOfType<Text>()) {
      if (t->text.empty() || !onShownCanvas(t->gameObject())) continue;
      EXPECT_FALSE(overlaps(t->rectTransform().screenRect(), kBanner))
          << "'" << t->text << "' at " << t->gameObject().path() << " lies under the banner";
    }
  }
}

TEST_F(ScreenLayout, TheLevelSelectLeadsBackToThePlayerSelection) {
  open("CrazyLevelScene");
  frames(1);
  EXPECT_TRUE(click("LevelCanvas/Back"));
  frames(1);
  EXPECT_EQ(activeScene(), "PlayerSelection");
}

}  // namespace
}  // namespace sd::test
