// The shipped city's screens on a 1280x720 screen: every on-screen control lies wholly on the
// screen, and the statement of the information box is not under the
// medium-rectangle advert that opens with it.
#include <gtest/gtest.h>

#include "platform/actionkit/touch_button.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "story/quest_manager.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

constexpr Rect kScreen{0, 0, 1280, 720};

// The rectangle advert: 300 x 250 points with its top left 56 points below the screen's top
// left, one point a pixel at 1280x720 (screen pixels, origin bottom left, as the UI lays out).
constexpr Rect kRectangleAdvert{0, 720 - 56 - 250, 300, 250};

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool inside(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

class HudLayout : public ::testing::Test {
 protected:
  void SetUp() override { test::loadShippedCity(world_, 0.05f); }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 20); ++i) world_.step(0.05f);
  }
  Rect rectOf(const std::string& path) {
    GameObject* o = world_.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    const auto* r = o ? o->getComponent<RectTransform>() : nullptr;
    return r ? r->screenRect() : Rect{};
  }
  World world_;
};

TEST_F(HudLayout, TheInformationBoxsStatementIsClearOfTheRectangleAdvert) {
  seconds(5);  // the first level's opening cut-scene, then its information box
  auto* quest = world_.findObjectOfType<QuestManager>();
  ASSERT_NE(quest, nullptr);
  ASSERT_TRUE(quest->infoBox.get() && quest->infoBox.get()->gameObject().activeInHierarchy());
  EXPECT_FALSE(overlaps(rectOf("DialogCanvas/InfoBox/Statement"), kRectangleAdvert));
  quest->StartOk();
  quest->OpenInfoPanel();
  world_.step(0.05f);
  EXPECT_FALSE(overlaps(rectOf("DialogCanvas/QuestInfoPanel/Statement"), kRectangleAdvert));
}

TEST_F(HudLayout, EveryControlOfTheBallAndTheHudLiesOnTheScreen) {
  seconds(5);
  world_.findObjectOfType<QuestManager>()->StartOk();
  // The ball's push pad shows while the player is a ball; its canvas is shown here alone.
  GameObject* pad = world_.findByPath("Transformations/BallCanvas");
  ASSERT_NE(pad, nullptr);
  pad->setActive(true);
  world_.step(0.05f);
  int checked = 0;
  for (const TouchButton* b : world_.findObjectsOfType<TouchButton>()) {
    const auto* r = b->gameObject().getComponent<RectTransform>();
    if (!r) continue;
    ++checked;
    EXPECT_TRUE(inside(r->screenRect(), kScreen)) << b->gameObject().path() << " reaches off the screen";
  }
  EXPECT_GE(checked, 10) << "the HUD's action buttons and the ball's pad";
}

}  // namespace
}  // namespace sd
