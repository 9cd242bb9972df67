// stardom: the game. Headless (--headless, or without a display) it runs the game loop without
// a window (tests, bots, benchmarks; see the README for the options). When a window is wanted it
// hands the same command line to `stardom-window` beside it, the program that links SDL2,
// OpenGL and Dear ImGui: a headless start never loads the window libraries and their many
// dependencies, which is about half of its start-up time.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/command_line.hpp"
#include "app/headless_runner.hpp"
#include "platform/core/log.hpp"

namespace {

// Replaces this process with the window program; returns only when it cannot be started.
void execWindowProgram(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    sd::log::error("cannot find this program's folder ({}); running headless", ec.message());
    return;
  }
  const std::string window = (self.parent_path() / "stardom-window").string();
  argv[0] = const_cast<char*>(window.c_str());
  ::execv(window.c_str(), argv);
  sd::log::error("cannot start {} ({}); running headless", window, std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  sd::RunOptions o;
  sd::WindowOptions w;
  if (auto code = sd::parseCommandLine(argc, argv, o, w)) return *code;
  if (!o.headless) {
    if (sd::displayNamed())
      execWindowProgram(argv);
    else
      sd::log::info("no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
    if (w.screenshotAt > 0) {
      sd::log::error("--screenshot-at needs a window");
      return 2;
    }
  }
  return sd::runHeadless(o);
}
