#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"
#include "ui_world.hpp"

namespace sd {
namespace {

using test::UiWorld;

// A 0..100 slider 200 pixels wide at the screen centre (x 540 to 740) with a fill.
struct SliderScene : UiWorld {
  SliderScene() {
    Canvas& c = canvas("Canvas");
    RectTransform& r = element("Slider", c, {0, 0}, {200, 20});
    r.gameObject().addComponent<Image>();
    slider = &r.gameObject().addComponent<Slider>();
    slider->maxValue = 100;
    fill = &element("Fill", r, {0, 0}, {0, 0});
    slider->fillRect = fill;
    slider->onValueChanged.connect([this](float v) { heard.push_back(v); });
    step();
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> heard;
};

TEST(SliderDrag, FollowsTheFingerAcrossItsRectangle) {
  SliderScene s;
  s.touch(0, {590, 360}, TouchPhase::Began);
  s.step();
  EXPECT_FLOAT_EQ(s.slider->value(), 25);
  s.touch(0, {690, 365}, TouchPhase::Moved);
  s.step();
  EXPECT_FLOAT_EQ(s.slider->value(), 75);
  s.touch(0, {900, 365}, TouchPhase::Moved);  // past the end
  s.step();
  EXPECT_FLOAT_EQ(s.slider->value(), 100);
  s.touch(0, {900, 365}, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.heard, (std::vector<float>{25, 75, 100}));

  s.slider->setValue(60);
  s.step();
  EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 0.6f) << "the fill spans the value";
  EXPECT_NEAR(s.fill->screenRect().width, 120, 1e-3f);

  s.slider->wholeNumbers = true;
  s.slider->interactable = false;
  s.tap({600.7f, 360});
  EXPECT_FLOAT_EQ(s.slider->value(), 60) << "a slider that is not interactable keeps its value";
  s.slider->interactable = true;
  s.tap({600.7f, 360});
  EXPECT_FLOAT_EQ(s.slider->value(), 30);
  s.slider->setValue(-5);
  EXPECT_FLOAT_EQ(s.slider->value(), 0);
}

// A 300x200 scroll view at the centre (x 490..790, y 260..460) over a column of ten buttons,
// 50 tall each, in a grid content fitted to them (500 tall), starting at the top.
struct ScrollScene : UiWorld {
  ScrollScene() {
    Canvas& c = canvas("Canvas");
    RectTransform& view = element("View", c, {0, 0}, {300, 200});
    view.gameObject().addComponent<Image>();
    scroll = &view.gameObject().addComponent<ScrollRect>();
    content = &element("Content", view, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
    GridLayoutGroup& g = content->gameObject().addComponent<GridLayoutGroup>();
    g.constraint = GridConstraint::FixedColumnCount;
    g.constraintCount = 1;
    g.cellSize = {300, 50};
    g.fitContent = true;
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < 10; ++i) {
      RectTransform& item = element("Item" + std::to_string(i), *content, {0, 0}, {1, 1});
      item.gameObject().addComponent<Image>();
      item.gameObject().addComponent<Button>().onClick.addListener([this, i] { clicked.push_back(i); });
      items.push_back(&item);
    }
    step();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> items;
  std::vector<int> clicked;
};

TEST(ScrollView, ADragOnAButtonScrollsInsteadOfClicking) {
  ScrollScene s;
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 1, 1e-4f) << "starts at the top";
  s.tap({640, 435});
  EXPECT_EQ(s.clicked, (std::vector<int>{0})) << "a tap still clicks";

  s.touch(0, {640, 435}, TouchPhase::Began);
  s.step();
  s.touch(0, {640, 441}, TouchPhase::Moved);  // within the drag threshold: still the button's
  s.step();
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 1, 1e-4f);
  s.touch(0, {640, 535}, TouchPhase::Moved);
  s.step();
  s.touch(0, {640, 535}, TouchPhase::Ended);
  s.step();
  EXPECT_EQ(s.clicked, (std::vector<int>{0})) << "the drag took the press away from the button";
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 1 - 100.0f / 300, 1e-4f)
      << "content follows the whole travel";
  EXPECT_NEAR(s.items[2]->screenRect().yMax(), 460, 1e-3f) << "the third item now sits at the view's top";

  s.touch(0, {640, 300}, TouchPhase::Began);
  s.step();
  s.touch(0, {640, 2000}, TouchPhase::Moved);
  s.step();
  s.touch(0, {640, 2000}, TouchPhase::Ended);
  s.step();
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 0, 1e-4f) << "the content stops at its bottom edge";
}

TEST(ScrollView, ClipsItsContentAndScrollsToAnItem) {
  ScrollScene s;
  const auto& drawn = s.ui.drawList();
  EXPECT_EQ(drawn.size(), 1u + 4u) << "the view and the four items inside it";
  s.tap({640, 240});  // below the view, where item 4 would be without clipping
  EXPECT_TRUE(s.clicked.empty());

  s.scroll->scrollTo(*s.items[4]);
  s.step();
  // Item 4's centre is 225 below the content's top: centred in the view, the top is 125 above it.
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 1 - 125.0f / 300, 1e-4f);
  EXPECT_NEAR(s.items[4]->screenRect().center().y, 360, 1e-3f);
  s.scroll->scrollTo(*s.items[9]);
  s.step();
  EXPECT_NEAR(s.scroll->normalizedPosition().y, 0, 1e-4f) << "as far as the bottom edge allows";
  s.scroll->setNormalizedPosition({0, 0.5f});
  s.step();
  EXPECT_NEAR(s.items[0]->screenRect().yMax(), 460 + 150, 1e-3f);
}

}  // namespace
}  // namespace sd
