#pragma once
// The window of a benchmark that draws: 1280 x 720 on the display DISPLAY names, or none (and the
// benchmark skipped, with why) where there is no display or the window does not open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/game_window.hpp"

namespace sd {

inline std::unique_ptr<GameWindow> benchWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("needs a display: run under xvfb-run -a");
    return nullptr;
  }
  std::string why;
  auto window = GameWindow::open(1280, 720, false, why);
  if (!window) state.SkipWithError(why.c_str());
  return window;
}

}  // namespace sd
