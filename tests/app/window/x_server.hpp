#pragma once
// A private Xvfb server for the window tests, and running `stardom` on it.
#include <filesystem>
#include <string>

namespace sd::test {

class XServer {
 public:
  // Starts Xvfb on a free display; `error` says why when it cannot (no Xvfb installed...).
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
  std::string error_;
};

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the game with `arguments` in `workDir`; `environment` is prepended to the command
// ("DISPLAY=:5 " or "env -u DISPLAY ").
GameRun runGame(const std::string& environment, const std::string& arguments,
                const std::filesystem::path& workDir);

std::filesystem::path stardomPath();
std::filesystem::path fixtureContent();

}  // namespace sd::test
