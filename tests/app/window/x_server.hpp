#pragma once
// A private Xvfb server for the window tests, and running `stardom` on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/window/frame_drawer.hpp"
#include "app/window/game_window.hpp"
#include "platform/core/world.hpp"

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

// Base of the test suites that draw: one server per suite. SetUp of a suite calls
// useServer() first and returns when it is false (the test is then skipped with the reason).
class XServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new XServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static const XServer& server() { return *server_; }
  // Skips the test when there is no server; else points DISPLAY at it.
  bool useServer() {
    if (!server_->running()) {
      // In a helper, as GTEST_SKIP returns from the function it stands in.
      [] { GTEST_SKIP() << "no X server for the window tests: " << server_->error(); }();
      return false;
    }
    setenv("DISPLAY", server_->display().c_str(), 1);
    return true;
  }

 private:
  static inline XServer* server_ = nullptr;
};

// A suite that draws a scene in this process: a 1280 x 720 window, a world with the game's
// services and the frame drawer over both.
class FrameDrawerTest : public XServerTest {
 protected:
  // Opens the window and loads `scene` of the content folder `content`; from SetUp, after
  // useServer(), under ASSERT_NO_FATAL_FAILURE.
  void openScene(const std::filesystem::path& content, const std::string& scene);
  void TearDown() override {
    drawer_.reset();
    world_.reset();
    window_.reset();
  }

  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<World> world_;
  std::unique_ptr<FrameDrawer> drawer_;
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
