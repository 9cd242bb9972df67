#include "platform/ui/button.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "ui_world.hpp"

namespace sd {

// What the fixture scene's buttons are bound to.
class ClickProbe : public Component {
 public:
  static void describe(Describer<ClickProbe>& d) {
    d.op("Count", &ClickProbe::Count);
    d.op("Add", &ClickProbe::Add);
  }
  void Count() { ++count; }
  void Add(int n) { total += n; }
  int count = 0;
  int total = 0;
};
SD_REGISTER_COMPONENT(ClickProbe);

namespace {

using test::UiWorld;

// The fixture scene at 1280x720 (canvas scale 1, canvas centre at pixel (640, 360)).
constexpr Vec2 kPlay{340, 460}, kLocked{940, 460}, kUnderOnly{520, 210}, kOverlap{700, 210},
    kNothing{640, 40};

struct ButtonScene : UiWorld {
  ButtonScene() : UiWorld(WorldConfig{"tests/fixtures/ui/content"}) {
    world.scenes().loadNow("Buttons");
    probe = world.find("Receiver")->getComponent<ClickProbe>();
    step();
  }
  log::Capture capture;
  ClickProbe* probe = nullptr;
};

TEST(ButtonClicks, ByPathRunTheBindingsInOrderAndRefuseWhatCannotBeClicked) {
  ButtonScene s;
  s.click("Canvas/Play");
  EXPECT_EQ(s.probe->count, 1);
  EXPECT_EQ(s.probe->total, 5);
  EXPECT_TRUE(s.capture.lines().empty());

  struct Refusal {
    const char* path;
    const char* reason;
  } refusals[] = {{"Canvas/Locked", "not interactable"},
                  {"Canvas/Hidden", "inactive"},
                  {"Canvas/Missing", "no such object"},
                  {"Receiver", "no button"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.path);
    const size_t before = s.capture.lines().size();
    s.click(r.path);
    ASSERT_EQ(s.capture.lines().size(), before + 1) << "one line per refused click";
    EXPECT_TRUE(s.capture.contains(r.reason));
    EXPECT_EQ(s.probe->count, 1);
  }

  GameObject& canvas = *s.world.find("Canvas");
  canvas.getComponent<Canvas>()->setEnabled(false);
  s.click("Canvas/Play");
  EXPECT_TRUE(s.capture.contains("not on a shown canvas"));
  EXPECT_EQ(s.probe->count, 1);
}

TEST(ButtonClicks, ATouchClicksTheTopMostButtonUnderIt) {
  ButtonScene s;
  struct Case {
    const char* what;
    Vec2 at;
    int count, total;
  } cases[] = {
      {"the button", kPlay, 1, 5},
      {"its label (a child graphic) reaches the button", kPlay + Vec2{-90, 30}, 2, 10},
      {"a button that is not interactable does nothing", kLocked, 2, 10},
      {"the lower of two buttons where it shows", kUnderOnly, 2, 11},
      {"the later sibling where they overlap", kOverlap, 2, 111},
      {"empty screen", kNothing, 2, 111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.tap(c.at);
    EXPECT_EQ(s.probe->count, c.count);
    EXPECT_EQ(s.probe->total, c.total);
  }
  EXPECT_TRUE(s.ui.pointerOverUi(kLocked)) << "a control that does nothing still covers the screen";
  EXPECT_FALSE(s.ui.pointerOverUi(kNothing));
}

TEST(ButtonClicks, OnlyAPressAndReleaseOverTheSameButtonClicks) {
  ButtonScene s;
  s.touch(0, kPlay, TouchPhase::Began);
  s.step();
  s.touch(0, kNothing, TouchPhase::Moved);
  s.step();
  s.touch(0, kNothing, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.probe->count, 0) << "slid off before lifting";

  s.touch(0, kNothing, TouchPhase::Began);
  s.step();
  s.touch(0, kPlay, TouchPhase::Moved);
  s.step();
  s.touch(0, kPlay, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.probe->count, 0) << "pressed elsewhere and slid on";

  s.touch(1, kPlay, TouchPhase::Began);
  s.touch(1, kPlay, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.probe->count, 1) << "down and up within one frame";

  s.touch(0, kPlay, TouchPhase::Began);
  s.step();
  s.world.find("Canvas/Play")->setActive(false);
  s.touch(0, kPlay, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.probe->count, 1) << "the button went away under the finger";
}

TEST(ButtonBindings, BadBindingsAreLoggedOnceAtLoadAndLeftOut) {
  log::Capture capture;
  UiWorld w(WorldConfig{"tests/fixtures/ui/content"});
  w.world.scenes().loadNow("BadBindings");
  ClickProbe& probe = *w.world.find("Receiver")->getComponent<ClickProbe>();
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_NE(capture.lines()[0].find("no operation 'Nope'"), std::string::npos) << capture.lines()[0];
  EXPECT_NE(capture.lines()[1].find("unknown component type 'Ghost'"), std::string::npos)
      << capture.lines()[1];
  EXPECT_NE(capture.lines()[2].find("takes an argument"), std::string::npos) << capture.lines()[2];
  EXPECT_NE(capture.lines()[0].find("Canvas/Broken: Button onClick binding"), std::string::npos)
      << "the line names the button and its event: " << capture.lines()[0];
  w.click("Canvas/Broken");
  EXPECT_EQ(probe.count, 1) << "the good binding still runs";
  EXPECT_EQ(capture.lines().size(), 3u) << "nothing more is logged on the click";
}

TEST(ButtonBindings, ListenersAddedByCodeRunAfterTheSceneBindings) {
  ButtonScene s;
  Button& play = *s.world.find("Canvas/Play")->getComponent<Button>();
  std::vector<std::string> order;
  Connection second;
  play.onClick.addListener([&] { order.push_back("count=" + std::to_string(s.probe->count)); });
  second = play.onClick.addListener([&] {
    order.push_back("once");
    second.disconnect();  // a listener may remove itself while it runs
  });
  s.click("Canvas/Play");
  s.click("Canvas/Play");
  EXPECT_EQ(order, (std::vector<std::string>{"count=1", "once", "count=2"}));
  play.onClick.removeAllListeners();
  s.click("Canvas/Play");
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(s.probe->count, 3);
}

// A touch control that is not a Button (a held button, a stick): what reaches it.
class TapProbe : public PointerTarget {
 public:
  void pointerDown(const PointerEvent& e) override { events.push_back({'d', e.fingerId, e.position, true}); }
  void pointerUp(const PointerEvent& e, bool over) override {
    events.push_back({'u', e.fingerId, e.position, over});
  }
  struct Event {
    char kind;
    int finger;
    Vec2 at;
    bool over;
  };
  std::vector<Event> events;
};

TEST(ButtonClicks, ByPathAnotherTouchControlIsTappedOnItsMiddle) {
  UiWorld w;
  log::Capture capture;
  Canvas& c = w.canvas("Hud");
  RectTransform& r = w.element("Hold", c, {100, -50}, {80, 60});
  auto& probe = r.gameObject().addComponent<TapProbe>();
  w.step();
  w.click("Hud/Hold");
  ASSERT_EQ(probe.events.size(), 2u) << "pressed and let go in the same frame";
  EXPECT_EQ(probe.events[0].kind, 'd');
  EXPECT_EQ(probe.events[1].kind, 'u');
  EXPECT_TRUE(probe.events[1].over);
  EXPECT_EQ(probe.events[0].finger, probe.events[1].finger);
  EXPECT_EQ(probe.events[0].at, (Vec2{740, 310})) << "at its middle, in screen pixels";
  EXPECT_TRUE(capture.lines().empty());

  probe.setEnabled(false);
  w.click("Hud/Hold");
  EXPECT_EQ(probe.events.size(), 2u);
  EXPECT_TRUE(capture.contains("disabled"));
}

TEST(ButtonClicks, LaterCanvasesAndSiblingsCoverEarlierOnes) {
  UiWorld w;
  int front = 0, back = 0;
  Canvas& top = w.canvas("Top", 2);
  Canvas& bottom = w.canvas("Bottom", 1);  // created later but sorted below
  auto button = [&](Canvas& c, int& counter, Vec2 at) -> Button& {
    RectTransform& r = w.element("B", c, at, {100, 100});
    r.gameObject().addComponent<Image>();
    Button& b = r.gameObject().addComponent<Button>();
    b.onClick.addListener([&counter] { ++counter; });
    return b;
  };
  button(bottom, back, {0, 0});
  button(top, front, {0, 0});
  w.step();
  w.tap({640, 360});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);

  top.setEnabled(false);
  w.step();
  w.tap({640, 360});
  EXPECT_EQ(back, 1) << "a hidden canvas neither shows nor takes touches";

  // A panel drawn over a button blocks it, even without being a control.
  top.setEnabled(true);
  RectTransform& panel = w.element("Panel", top, {0, 0}, {400, 400});
  panel.gameObject().addComponent<Image>();
  w.step();
  w.tap({700, 300});
  EXPECT_EQ(front + back, 2);
  panel.gameObject().getComponent<Image>()->raycastTarget = false;
  w.step();
  w.tap({640, 360});
  EXPECT_EQ(front, 2) << "a graphic that is not a raycast target lets touches through";
}

}  // namespace
}  // namespace sd
