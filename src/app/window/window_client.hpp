#pragma once
// The game in a window: the same world as the headless runner (services, saved state,
// content, first scene), stepped by the real frame time and drawn after every step.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/run_options.hpp"

namespace sd {

// A left click at a window pixel (origin top left): the pointer moves there on the frame
// before `frame` (so `frame` is 2 or later), presses on `frame` and releases on the next.
struct ScriptedClick {
  int64_t frame = 0;
  int x = 0, y = 0;
};

struct WindowOptions {
  // Draw frame `screenshotAt` into `screenshotFile` (PNG) and quit; 0 plays until closed.
  // Such a run steps at the fixed frame time of RunOptions::dt, so it is repeatable.
  int64_t screenshotAt = 0;
  std::filesystem::path screenshotFile;
  // Clicks sent through SDL as a mouse would (the pointer warped, then button events).
  std::vector<ScriptedClick> clicks;
  int width = 1280, height = 720;
  // A camera placed here once the first scene has loaded, over the scene's own cameras:
  // position x, y, z, then pitch and yaw in degrees (docs' screenshots, looking round).
  std::optional<std::array<float, 5>> view;
  bool hideUi = false;  // draw the scene alone
};

// Plays in a window until it is closed; the process exit code. Null, after one line saying
// why, when no window can be opened here: the caller then runs headless.
std::optional<int> runWindow(const RunOptions& run, const WindowOptions& window);

}  // namespace sd
