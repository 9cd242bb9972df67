// How the menu screens lie on a 1280x720 screen: what a player reads or taps is not under the
// advert banner, and every screen has a way off it.
#include "menu_fixture.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd::test {
namespace {

class ScreenLayout : public MenuTest {
 protected:
  // A finger down on the middle of the element at `path` in one frame and up in the next.
  void tap(const std::string& path) {
    const Rect r = at(path)->getComponent<RectTransform>()->screenRect();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      InputEvent e;
      e.kind = InputEvent::Kind::Touch;
      e.touch.position = {r.x + r.width / 2, r.y + r.height / 2};
      e.touch.phase = phase;
      world.input().queue(e);
      frames(1);
    }
  }
};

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

// A panel over the main menu takes the touches around it: the menu's buttons cannot open a
// second panel over (or under) it, and its own buttons still answer.
TEST_F(ScreenLayout, APanelOverTheMainMenuKeepsTheMenusButtonsAway) {
  setPref("PrivacyPolicy", 1);
  open("MainMenu");
  run(6);
  struct Case {
    const char* opener;
    const char* panel;
    const char* close;
  };
  for (const Case c :
       {Case{"MenuCanvas/FreeCoinsButton", "MenuCanvas/FreeCoinsPanel", "MenuCanvas/FreeCoinsPanel/Close"},
        Case{"MenuCanvas/ShopButton", "MenuCanvas/Shop", "MenuCanvas/Shop/Close"},
        Case{"MenuCanvas/ResetButton", "MenuCanvas/ResetScreen", "MenuCanvas/ResetScreen/No"},
        Case{"MenuCanvas/ExitButton", "MenuCanvas/ExitScreen", "MenuCanvas/ExitScreen/No"}}) {
    SCOPED_TRACE(c.panel);
    tap(c.opener);
    ASSERT_TRUE(shown(c.panel));
    for (const char* other : {"MenuCanvas/ResetButton", "MenuCanvas/ExitButton", "MenuCanvas/ShopButton",
                              "MenuCanvas/PlayButton", "MenuCanvas/RateButton"}) {
      if (std::string(other) == c.opener) continue;
      tap(other);
    }
    for (const char* other :
         {"MenuCanvas/ResetScreen", "MenuCanvas/ExitScreen", "MenuCanvas/Shop", "MenuCanvas/RateUsDialog"})
      if (std::string(other) != c.panel) {
        EXPECT_FALSE(shown(other)) << other << " opened under the panel";
      }
    EXPECT_EQ(activeScene(), "MainMenu");
    tap(c.close);
    EXPECT_FALSE(shown(c.panel));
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
