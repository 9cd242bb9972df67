#pragma once
// The command line of `stardom`, shared by the window client and the headless runner.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sd {

struct RunOptions {
  bool headless = false;
  std::string scene;        // empty: the first scene in build order
  int64_t frames = 3600;    // headless: frames to run
  float dt = 1.0f / 60.0f;  // headless: seconds per frame
  uint64_t seed = 1;
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::filesystem::path contentDir;  // empty: the shipped content
  std::vector<std::pair<std::string, int32_t>> prefInts;
  std::vector<std::pair<std::string, std::string>> prefTexts;
  std::filesystem::path script;
  std::filesystem::path dumpState;
  bool framesGiven = false;  // --frames on the command line (a bot or a replay runs to its end)
  // Every frame's input is written to this file as an input script (window and headless).
  std::filesystem::path record;
  // Headless: the autoplay bot plays from the first scene. With botLevel (1 to 10) it plays
  // that level alone (11: free roam alone), else every level in order and then free roam.
  bool bot = false;
  int botLevel = 0;
  double botFreeRoamSeconds = 180;
  double botLevelSeconds = 900;
  double botStuckSeconds = 120;
  // Local date and time the wall clock starts at (then it follows game time); empty: the
  // system clock.
  std::optional<int64_t> clockStart;
};

// A left click at a window pixel (origin top left): the pointer moves there on the frame
// before `frame` (so `frame` is 2 or later), presses on `frame` and releases on the next.
struct ScriptedClick {
  int64_t frame = 0;
  int x = 0, y = 0;
};

// What only a window run reads (the window program, stardom-window).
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

// $XDG_DATA_HOME/stardom-street-days, else ~/.local/share/stardom-street-days.
std::filesystem::path defaultDataDir();
// $XDG_CACHE_HOME/stardom-street-days, else ~/.cache/stardom-street-days: what any run may
// rebuild, shared by every data folder.
std::filesystem::path defaultCacheDir();
// The content folder next to the executable's source tree or installed beside it.
std::filesystem::path defaultContentDir();

}  // namespace sd
