// stardom-window: the game in a window, started by `stardom` when a display is there (see
// main.cpp). It reads the same command line, and runs headless itself when no window opens.
#include "app/command_line.hpp"
#include "app/headless_runner.hpp"
#include "app/window/window_client.hpp"
#include "platform/core/log.hpp"

int main(int argc, char** argv) {
  sd::RunOptions o;
  sd::WindowOptions w;
  if (auto code = sd::parseCommandLine(argc, argv, o, w)) return *code;
  if (!o.headless) {
    if (auto code = sd::runWindow(o, w)) return *code;
    if (w.screenshotAt > 0) {
      sd::log::error("--screenshot-at needs a window");
      return 2;
    }
  }
  return sd::runHeadless(o);
}
