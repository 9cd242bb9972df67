// The shipped city's screens on a 1280x720 screen: every on-screen control lies wholly on the
// screen and on no other control, and the statement of the information box is not under the
// medium-rectangle advert that opens with it.
#include <gtest/gtest.h>

#include "platform/actionkit/touch_button.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "story/quest_manager.hpp"
#include "support/test_services.hpp"
#include "vehicles/flying.hpp"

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

// Drawn: active in the hierarchy and under no switched-off canvas.
bool drawn(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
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

// In flight the panel's UP, DOWN and LAND come up among the action buttons and beside the
// joystick: a touch meant for one of them must not land on another control.
TEST_F(HudLayout, InFlightNoTwoControlsOverlap) {
  seconds(5);
  world_.findObjectOfType<QuestManager>()->StartOk();
  seconds(1);
  auto* flight = world_.findObjectOfType<flying>();
  ASSERT_NE(flight, nullptr);
  flight->flyingin();
  seconds(1);
  ASSERT_TRUE(flight->flying_status);
  struct Control {
    std::string path;
    Rect rect;
  };
  std::vector<Control> controls;
  for (const TouchButton* b : world_.findObjectsOfType<TouchButton>())
    if (drawn(b->gameObject())) controls.push_back({b->gameObject().path(), b->rectTransform().screenRect()});
  for (const VirtualJoystick* j : world_.findObjectsOfType<VirtualJoystick>())
    if (drawn(j->gameObject())) controls.push_back({j->gameObject().path(), j->rectTransform().screenRect()});
  const auto shown = [&](const char* name) {
    return std::any_of(controls.begin(), controls.end(),
                       [&](const Control& c) { return c.path.ends_with(name); });
  };
  ASSERT_TRUE(shown("FlightPanel/Up") && shown("FlightPanel/Land") && shown("MoveStick"));
  EXPECT_FALSE(shown("FlyButton")) << "the take-off button gives way to the panel";
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(inside(controls[i].rect, kScreen)) << controls[i].path << " reaches off the screen";
    for (size_t k = i + 1; k < controls.size(); ++k)
      EXPECT_FALSE(overlaps(controls[i].rect, controls[k].rect))
          << controls[i].path << " and " << controls[k].path;
  }
}

}  // namespace
}  // namespace sd
