// Held on-screen buttons through the event system: a finger on one holds its key and runs its
// press and release bindings; a click by path taps it.
#include "platform/actionkit/touch_button.hpp"

#include <gtest/gtest.h>

#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd::test {
namespace {

struct HudWorld {
  HudWorld() {
    world.addSystem<Screen>();
    world.addSystem<UiSystem>(world);
    GameObject& canvas = world.createObject("Hud");
    canvas.addComponent<Canvas>();
    GameObject& o = world.createObject("Push");
    o.transform().setParent(&canvas.transform(), false);
    RectTransform& r = o.addComponent<RectTransform>();
    r.sizeDelta = {90, 90};
    r.setAnchoredPosition({-470, -160});  // pixel (170, 200) of the 1280x720 screen
    o.addComponent<Image>();
    button = &o.addComponent<TouchButton>();
    button->key = "x";
    button->onPress.addListener([this] { ++presses; });
    button->onRelease.addListener([this] { ++releases; });
    step();
  }
  void step() { world.step(1.0f / 60.0f); }
  void touch(Vec2 at, TouchPhase phase) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch.position = at;
    e.touch.phase = phase;
    world.input().queue(e);
    step();
  }

  World world;
  TouchButton* button = nullptr;
  int presses = 0, releases = 0;
};

TEST(TouchButtonOnScreen, AFingerHoldsItsKeyUntilItLifts) {
  HudWorld w;
  w.touch({170, 200}, TouchPhase::Began);
  w.step();  // the key queued by the press is read in the next frame
  EXPECT_TRUE(w.button->held());
  EXPECT_TRUE(w.world.input().getKey("x"));
  EXPECT_EQ(w.presses, 1);
  for (int i = 0; i < 10; ++i) w.step();
  EXPECT_TRUE(w.world.input().getKey("x")) << "held while the finger stays";
  EXPECT_EQ(w.releases, 0);
  w.touch({170, 200}, TouchPhase::Ended);
  w.step();
  EXPECT_FALSE(w.world.input().getKey("x"));
  EXPECT_EQ(w.releases, 1);

  w.touch({600, 600}, TouchPhase::Began);  // away from it
  w.step();
  EXPECT_EQ(w.presses, 1);
}

TEST(TouchButtonOnScreen, AClickByPathTapsIt) {
  HudWorld w;
  InputEvent click;
  click.kind = InputEvent::Kind::Click;
  click.name = "Hud/Push";
  w.world.input().queue(click);
  w.step();
  EXPECT_EQ(w.presses, 1);
  EXPECT_EQ(w.releases, 1) << "pressed and let go as a tap";
  EXPECT_FALSE(w.button->held());
  w.step();
  EXPECT_TRUE(w.world.input().getKeyDown("x")) << "the tap's key went down";
  EXPECT_FALSE(w.world.input().getKey("x")) << "and is up again";
}

}  // namespace
}  // namespace sd::test
