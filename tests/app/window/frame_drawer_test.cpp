// Drawing in this process under the private X server: what the immediate-mode GUI records
// and the look of a held button reach the screen.
#include "app/window/frame_drawer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "app/window/gl.hpp"
#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/allocation_counter.hpp"
#include "x_server.hpp"

namespace sd {
namespace {

// Bars and labels as the game's components draw them.
class GuiProbe : public Component {
 protected:
  void awake() override { gui_ = world().system<Gui>(); }
  void onGUI() override {
    gui_->box({100, 200, 200, 100}, "STAMINA", {1, 0, 1, 1});
    gui_->drawTexture({400, 200, 100, 50}, "no_such_bar", {0, 1, 1, 1});
    GuiStyle style;
    style.fontSize = 40;
    style.textColor = {1, 1, 0, 1};
    gui_->labelf({600, 200, 300, 60}, style, "{}/{}", 70, 100);
  }

 private:
  Gui* gui_ = nullptr;
};

struct Pixels {
  std::vector<unsigned char> rgba;
  // (x, y) from the top left of a 1280x720 frame.
  Color at(int x, int y) const {
    const size_t i = (static_cast<size_t>(719 - y) * 1280 + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
  }
  int count(int x0, int y0, int x1, int y1, bool (*pick)(Color)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pick(at(x, y));
    return n;
  }
};

Pixels readFrame() {
  Pixels p;
  p.rgba.resize(1280 * 720 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

bool near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f && std::fabs(a.b - b.b) < 0.04f;
}

class FrameDrawing : public test::FrameDrawerTest {
 protected:
  void SetUp() override {
    if (!useServer()) return;
    ASSERT_NO_FATAL_FAILURE(openScene(test::fixtureContent(), "Street"));
  }
  Pixels frame() {
    world_->step(1.0f / 60.0f);
    drawer_->draw({1280, 720});
    return readFrame();
  }
};

TEST_F(FrameDrawing, ImmediateModeGuiCommands) {
  world_->createObject("Hud").addComponent<GuiProbe>();
  log::Capture logs;
  frame();
  frame();
  const Pixels p = frame();
  EXPECT_TRUE(near(p.at(110, 290), {1, 0, 1})) << "the box is filled";
  EXPECT_GT(p.count(100, 200, 300, 230,
                    [](Color c) {
                      return !near(c, {1, 0, 1});
                    }),
            50)
      << "its caption is drawn";
  EXPECT_TRUE(near(p.at(450, 225), {0, 1, 1})) << "a missing picture is a flat block in its tint";
  EXPECT_GT(p.count(600, 200, 900, 260, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b < 0.2f; }), 100)
      << "the yellow label is drawn";
  int lines = 0;
  for (const auto& l : logs.lines()) lines += l.find("no_such_bar") != std::string::npos;
  EXPECT_EQ(lines, 1) << "the missing picture is reported once, not every frame";
}

TEST_F(FrameDrawing, AHeldButtonLooksPressed) {
  const Color up = frame().at(1050, 640);
  InputEvent press;
  press.kind = InputEvent::Kind::Touch;
  press.touch.position = {1120, 80};  // the button's centre, from the bottom left
  press.touch.phase = TouchPhase::Began;
  world_->input().queue(press);
  const Color down = frame().at(1050, 640);
  EXPECT_LT(down.r, up.r * 0.85f) << "pressed";
  EXPECT_NEAR(down.g / up.g, down.r / up.r, 0.05f) << "darker, not another colour";
  press.touch.phase = TouchPhase::Ended;
  world_->input().queue(press);
  frame();
  EXPECT_TRUE(near(frame().at(1050, 640), up)) << "released";
}

// The object browser draws over the scene and leaves it as it was when it closes.
TEST_F(FrameDrawing, ObjectBrowserOpensOverTheSceneAndCloses) {
  const Pixels closed = frame();
  drawer_->browser().toggle();
  const Pixels open = frame();
  int changed = 0;
  for (int y = 40; y < 500; y += 10)
    for (int x = 40; x < 700; x += 10) changed += !near(open.at(x, y), closed.at(x, y));
  EXPECT_GT(changed, 2000) << "most of its window covers the view";
  drawer_->browser().toggle();
  const Pixels again = frame();
  EXPECT_TRUE(near(again.at(300, 300), closed.at(300, 300)));
}

// Drawing a steady frame (scene, canvases, GUI commands, with the camera list and the UI
// layout it asks for) allocates nothing; the driver and ImGui keep their own pools.
TEST_F(FrameDrawing, ASteadyFrameDrawsWithoutAllocating) {
  world_->createObject("Hud").addComponent<GuiProbe>();
  for (int i = 0; i < 3; ++i) frame();
  world_->step(1.0f / 60.0f);
  drawer_->draw({1280, 720});
  const size_t before = test::allocationCount();
  drawer_->draw({1280, 720});
  EXPECT_EQ(test::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace sd
