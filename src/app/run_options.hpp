#pragma once
// The command line of `stardom`, shared by the window client and the headless runner.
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
  // Local date and time the wall clock starts at (then it follows game time); empty: the
  // system clock.
  std::optional<int64_t> clockStart;
};

// $XDG_DATA_HOME/stardom-street-days, else ~/.local/share/stardom-street-days.
std::filesystem::path defaultDataDir();
// The content folder next to the executable's source tree or installed beside it.
std::filesystem::path defaultContentDir();

}  // namespace sd
