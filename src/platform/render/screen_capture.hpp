#pragma once
// Screen capture for the game: a request names a PNG file, and the window client writes the
// next drawn frame into it. Headless runs have no screen; a request there logs one line.
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/core/subsystem.hpp"

namespace sd {

class ScreenCapture : public Subsystem {
 public:
  // One capture per drawn frame: a second request in the same frame is refused (false).
  bool captureScreenshot(std::filesystem::path file);
  bool pending() const { return request_.has_value(); }

  // Called by the window client: it has a screen and fulfils the requests.
  void attachScreen() { hasScreen_ = true; }
  std::optional<std::filesystem::path> takeRequest() { return std::exchange(request_, std::nullopt); }

 private:
  bool hasScreen_ = false;
  std::optional<std::filesystem::path> request_;
};

}  // namespace sd
