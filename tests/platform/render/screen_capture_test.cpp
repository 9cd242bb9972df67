#include "platform/render/screen_capture.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

namespace sd {
namespace {

TEST(ScreenCapture, WithoutAScreenARequestIsLoggedAndDropped) {
  ScreenCapture capture;
  log::Capture logs;
  EXPECT_FALSE(capture.captureScreenshot("screenshot1.png"));
  EXPECT_TRUE(logs.contains("screenshot1.png"));
  EXPECT_FALSE(capture.pending());
}

TEST(ScreenCapture, OneRequestPerDrawnFrame) {
  ScreenCapture capture;
  capture.attachScreen();
  EXPECT_TRUE(capture.captureScreenshot("screenshot1.png"));
  EXPECT_FALSE(capture.captureScreenshot("screenshot2.png")) << "the key and a game component in one frame";
  EXPECT_EQ(capture.takeRequest(), std::filesystem::path("screenshot1.png"));
  EXPECT_FALSE(capture.pending());
  EXPECT_TRUE(capture.captureScreenshot("screenshot2.png"));
}

}  // namespace
}  // namespace sd
