/*
 * Holds at most one screenshot request until the window client takes it; a waiting request is not
 * overwritten.
 */
#include "platform/render/screen_capture.hpp"

#include "platform/core/log.hpp"

namespace sd {

bool ScreenCapture::captureScreenshot(std::filesystem::path file) {
  if (!hasScreen_) {
    log::warn("screen capture: no screen in this run; {} not written", file.string());
    return false;
  }
  if (request_) return false;
  request_ = std::move(file);
  return true;
}

}  // namespace sd
