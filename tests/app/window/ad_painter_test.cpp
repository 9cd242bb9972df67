// The ad SDK's full-screen adverts in this process under the private X server: they cover the
// game, keep presses from it, stay until the close button is pressed (the settings' simulated
// user is switched off) and go when it is.
#include "app/window/ad_painter.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "app/window/frame_drawer.hpp"
#include "app/window/gl.hpp"
#include "platform/adsdk/ad_sdk.hpp"
#include "platform/core/world.hpp"
#include "x_server.hpp"

namespace sd {
namespace {

// (x, y) from the top left of the 1280x720 frame just drawn.
Color pixel(int x, int y) {
  unsigned char rgba[4];
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, 719 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f};
}

bool near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f && std::fabs(a.b - b.b) < 0.04f;
}

SDL_Event pressAt(Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(p.x);
  e.button.y = static_cast<int>(p.y);
  return e;
}

constexpr Color kSky{0.5f, 0.7f, 0.9f};  // tests/fixtures/window/ads/content/scenes/Adverts.json

class FullscreenAdverts : public test::FrameDrawerTest {
 protected:
  void SetUp() override {
    if (!useServer()) return;
    ASSERT_NO_FATAL_FAILURE(openScene(test::fixtureContent().parent_path() / "ads/content", "Adverts"));
    sdk_ = world_->system<AdSdk>();
    ASSERT_TRUE(sdk_);
    frames(10);  // the manager initialises the SDK, which loads both full-screen units
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_->step(1.0f / 60.0f);
      drawer_->draw({1280, 720});
    }
  }
  Vec2 closeButton() const { return drawer_->adverts().layout().close.center(); }

  AdSdk* sdk_ = nullptr;
};

TEST_F(FullscreenAdverts, CoverTheGameUntilClosed) {
  struct Case {
    AdFormat format;
    const char* unit;
    Color colour;
  };
  for (const Case& c :
       {Case{AdFormat::Interstitial, "fixture-interstitial", {70 / 255.f, 30 / 255.f, 110 / 255.f}},
        Case{AdFormat::Rewarded, "fixture-rewarded", {15 / 255.f, 90 / 255.f, 45 / 255.f}}}) {
    SCOPED_TRACE(adFormatName(c.format));
    if (c.format == AdFormat::Interstitial) {
      ASSERT_TRUE(sdk_->isInterstitialReady(c.unit));
      sdk_->showInterstitial(c.unit);
    } else {
      ASSERT_TRUE(sdk_->isRewardedAdReady(c.unit));
      sdk_->showRewardedAd(c.unit);
    }
    frames(60);  // past the settings' closeAfterSeconds
    ASSERT_TRUE(sdk_->display().fullscreen.visible) << "only the user closes it in the window";
    EXPECT_EQ(sdk_->display().fullscreen.format, c.format);
    EXPECT_TRUE(near(pixel(100, 600), c.colour)) << "it covers the screen";
    const Vec2 close = closeButton();
    EXPECT_GT(close.x, 1180);
    EXPECT_LT(close.y, 100);
    const Color button = pixel(static_cast<int>(close.x) - 15, static_cast<int>(close.y) - 15);
    EXPECT_GT(button.r + button.g + button.b, 2.7f) << "a light close box at the top right";

    EXPECT_TRUE(drawer_->adverts().takesEvent(pressAt({640, 600})))
        << "a press on the advert is not the game's";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_TRUE(drawer_->adverts().takesEvent(motion));
    frames(1);
    EXPECT_TRUE(sdk_->display().fullscreen.visible) << "tapping the advert does not close it";

    EXPECT_TRUE(drawer_->adverts().takesEvent(pressAt(close)));
    frames(2);
    EXPECT_FALSE(sdk_->display().fullscreen.visible) << "the close button closes it";
    EXPECT_TRUE(near(pixel(100, 600), kSky)) << "the game shows again";
    EXPECT_FALSE(drawer_->adverts().takesEvent(pressAt({640, 600}))) << "presses reach the game again";
    EXPECT_FALSE(drawer_->adverts().takesEvent(motion));
  }
}

}  // namespace
}  // namespace sd
