/*
 * Checks the two ways UI reaches the screen: the draw list gathered from canvases and their
 * graphics, and the commands that components record in onGUI. A fresh UiWorld is built for each
 * test and stepped once so that components wake and are laid out before anything is read. The draw
 * list is also read again after a change with no step between, so it has to follow the current
 * state of the components. GUI commands are recorded during a frame, so that test steps before
 * each new reading.
 */
#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "ui_world.hpp"

namespace sd {

// Draws a bar and its caption in every GUI pass, as the game's immediate-mode bars do.
class GuiBar : public Component {
 public:
  static void describe(Describer<GuiBar>&) {}
  float value = 75;

 protected:
  // Gui has to be in the world by the time this wakes; UiWorld adds it in its member initialisers.
  void awake() override { gui_ = world().system<Gui>(); }
  void onGUI() override {
    // Three units of width per point of value: 75 gives the 225 that the test expects.
    gui_->drawTexture({20, 20, value * 3, 10}, "bar_fill", {1, 0, 0, 1});
    gui_->labelf({20, 40, 100, 20}, style_, "{}/{}", static_cast<int>(value), 100);
  }

 private:
  Gui* gui_ = nullptr;
  GuiStyle style_{18, {1, 1, 0, 1}, TextAnchor::MiddleRight};
};
SD_REGISTER_COMPONENT(GuiBar);

namespace {

using test::UiWorld;

TEST(DrawList, ListsVisibleGraphicsInDrawingOrderWithTheirFill) {
  UiWorld w;
  w.screen.setSize(1920, 1080);  // canvas scale 1.5
  Canvas& back = w.canvas("Back", 0);
  Canvas& front = w.canvas("Front", 1);
  // Anchors and pivot at (0, 1) pin the bar's top-left corner to the canvas's, so 200 x 20 units
  // become {0, 0, 300, 30}.
  RectTransform& bar = w.element("Bar", front, {0, 0}, {200, 20}, {0, 1}, {0, 1}, {0, 1});
  Image& fill = bar.gameObject().addComponent<Image>();
  fill.sprite = "health";
  fill.type = ImageType::Filled;
  fill.setFillAmount(1.4f);
  EXPECT_EQ(fill.fillAmount(), 1) << "kept within 0..1";
  fill.setFillAmount(0.25f);
  // Anchors from (0, 0) to (1, 1) with no size of its own stretch the caption over the whole bar.
  RectTransform& caption = w.element("Caption", bar, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  Text& text = caption.gameObject().addComponent<Text>();
  text.text = "HP";
  text.fontSize = 20;
  // Added after the bar and caption but expected before them, so canvas order must outrank the
  // order of creation.
  RectTransform& bg = w.element("Background", back, {0, 0}, {1280, 720});
  bg.gameObject().addComponent<Image>().color = {0, 0, 0, 1};
  RectTransform& ghost = w.element("Ghost", back, {0, 0}, {10, 10});
  ghost.gameObject().addComponent<Image>().color = {1, 1, 1, 0};  // fully transparent: not drawn

  w.step();
  const auto& items = w.ui.drawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object, &bg.gameObject()) << "the lower canvas first";
  EXPECT_EQ(items[1].object, &bar.gameObject());
  EXPECT_EQ(items[2].object, &caption.gameObject()) << "children over their parent";

  const UiDrawItem& f = items[1];
  EXPECT_EQ(f.kind, UiDrawItem::Kind::Image);
  EXPECT_EQ(*f.picture, "health");
  EXPECT_EQ(f.imageType, ImageType::Filled);
  EXPECT_FLOAT_EQ(f.fillAmount, 0.25f);
  EXPECT_EQ(f.rect, (Rect{0, 0, 300, 30})) << "top-left origin, scaled by 1.5";
  EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(*items[2].text, "HP");
  EXPECT_FLOAT_EQ(items[2].fontPixels, 30);

  fill.setFillAmount(0);
  bar.gameObject().getComponent<Image>()->type = ImageType::Filled;
  back.setEnabled(false);
  const auto& after = w.ui.drawList();
  ASSERT_EQ(after.size(), 1u) << "an empty fill and a hidden canvas draw nothing; the caption stays";
  EXPECT_EQ(after[0].object, &caption.gameObject());
}

TEST(DrawList, AControlThatIsNotInteractableIsTinted) {
  UiWorld w;
  Canvas& c = w.canvas("Canvas");
  RectTransform& r = w.element("B", c, {0, 0}, {100, 40});
  r.gameObject().addComponent<Image>().color = {1, 0.5f, 1, 1};
  Button& b = r.gameObject().addComponent<Button>();
  w.step();
  EXPECT_EQ(w.ui.drawList()[0].color, (Color{1, 0.5f, 1, 1}));
  b.interactable = false;
  const Color d = b.disabledColor;
  // The tint multiplies channel by channel; only green is below 1 in the image's colour, so only
  // green shows the product.
  EXPECT_EQ(w.ui.drawList()[0].color, (Color{d.r, 0.5f * d.g, d.b, d.a}));
}

TEST(Gui, RecordsEachFramesCommandsAfresh) {
  UiWorld w;
  GuiBar& bar = w.world.createObject("Hud").addComponent<GuiBar>();
  w.step();
  ASSERT_EQ(w.gui.commands().size(), 2u);
  // These references point into the recorded list, so they are read before the next step replaces
  // it.
  const GuiCommand& fill = w.gui.commands()[0];
  EXPECT_EQ(fill.kind, GuiCommand::Kind::Texture);
  EXPECT_EQ(fill.rect, (Rect{20, 20, 225, 10}));
  EXPECT_EQ(w.gui.text(fill), "bar_fill");
  const GuiCommand& label = w.gui.commands()[1];
  EXPECT_EQ(label.kind, GuiCommand::Kind::Label);
  EXPECT_EQ(w.gui.text(label), "75/100");
  EXPECT_EQ(label.style.fontSize, 18);

  bar.value = 50;
  w.step();
  ASSERT_EQ(w.gui.commands().size(), 2u) << "last frame's commands are gone";
  EXPECT_EQ(w.gui.text(w.gui.commands()[1]), "50/100");
  // An inactive object gets no onGUI call, and the two commands of the frame before must not
  // linger.
  bar.gameObject().setActive(false);
  w.step();
  EXPECT_TRUE(w.gui.commands().empty());
}

}  // namespace
}  // namespace sd
