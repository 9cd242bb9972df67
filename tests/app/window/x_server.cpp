#include "x_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "app/services.hpp"
#include "platform/core/scene_manager.hpp"
#include "support/stardom_run.hpp"

// The in-process drawing tests open SDL and Mesa too (see runGame).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace sd::test {

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error_ = "cannot fork";
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // The server goes with the test, even when the test dies without cleaning up.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes its display number once it accepts connections, and then a newline in a write
  // of its own; it dies of a write that fails, so the pipe stays open until the newline is in.
  pollfd p{fds[0], POLLIN, 0};
  char buffer[32] = {};
  size_t n = 0;
  while (n < sizeof buffer - 1 && !std::memchr(buffer, '\n', n) && poll(&p, 1, 10000) == 1) {
    const ssize_t got = read(fds[0], buffer + n, sizeof buffer - 1 - n);
    if (got <= 0) break;
    n += static_cast<size_t>(got);
  }
  close(fds[0]);
  if (!std::memchr(buffer, '\n', n)) {
    error_ = "Xvfb did not start (is the xvfb package installed?)";
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return;
  }
  pid_ = pid;
  display_ = ":" + std::to_string(std::atoi(buffer));
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void FrameDrawerTest::openScene(const std::filesystem::path& content, const std::string& scene) {
  std::string why;
  window_ = GameWindow::open(1280, 720, false, why);
  ASSERT_TRUE(window_) << why;
  world_ = std::make_unique<World>(WorldConfig{content});
  installServices(*world_);
  ASSERT_TRUE(world_->scenes().loadNow(scene)) << scene;
  drawer_ = std::make_unique<FrameDrawer>(*world_, *window_);
}

GameRun runGame(const std::string& environment, const std::string& arguments,
                const std::filesystem::path& workDir) {
  const auto log = workDir / "game.log";
  // In sanitizer builds: libdbus (opened by SDL) and Mesa's GL driver keep a few allocations
  // until exit, and the driver is unloaded before the leak report, so its frames cannot be
  // suppressed by name. Memory errors are still reported; leaks of our own code are covered
  // by the tests of the libraries the window draws from.
  const std::string command = "cd '" + workDir.string() + "' && ASAN_OPTIONS=detect_leaks=0 " + environment +
                              " '" + stardomPath().string() + "' " + arguments + " > '" + log.string() +
                              "' 2>&1";
  GameRun r;
  r.exitCode = exitCode(command);
  r.output = readText(log);
  return r;
}

std::filesystem::path stardomPath() {
  const std::string exe = stardomExecutable();
  return exe.empty() ? std::filesystem::path(SD_STARDOM_PATH) : std::filesystem::path(exe);
}

std::filesystem::path fixtureContent() {
  return std::filesystem::path(SD_SOURCE_DIR) / "tests/fixtures/window/content";
}

}  // namespace sd::test
