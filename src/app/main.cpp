// stardom: the game. It opens a window when a display is available; with --headless (or
// without a display) it runs the game loop without a window (tests, bots, benchmarks); see
// the README for the options.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/headless_runner.hpp"
#include "app/run_options.hpp"
#include "app/window/window_client.hpp"
#include "platform/clock/wall_clock.hpp"
#include "platform/core/log.hpp"

namespace {

// KEY=VALUE pairs of --pref and --pref-text.
template <class V>
bool splitPair(const std::string& s, std::pair<std::string, V>& out) {
  const size_t eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  out.first = s.substr(0, eq);
  if constexpr (std::is_same_v<V, std::string>) {
    out.second = s.substr(eq + 1);
    return true;
  } else {
    try {
      size_t used = 0;
      const long long v = std::stoll(s.substr(eq + 1), &used);
      if (used != s.size() - eq - 1 || v < INT32_MIN || v > INT32_MAX) return false;
      out.second = static_cast<int32_t>(v);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
}

// FRAME:X,Y of --click.
bool parseClick(const std::string& s, sd::ScriptedClick& out) {
  long long frame = 0;
  int x = 0, y = 0, used = 0;
  if (std::sscanf(s.c_str(), "%lld:%d,%d%n", &frame, &x, &y, &used) != 3 ||
      used != static_cast<int>(s.size()) || frame < 2)  // the pointer moves there on the frame before
    return false;
  out = {frame, x, y};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sd::RunOptions o;
  CLI::App app{"Stardom Street Days"};
  std::vector<std::string> prefs, prefTexts;
  std::string dataDir, contentDir, script, dump;
  app.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
  app.add_option("--scene", o.scene, "Scene to start in (default: the first in build order)");
  app.add_option("--frames", o.frames, "Headless: number of frames to run")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", o.dt, "Headless: seconds per frame")->check(CLI::PositiveNumber);
  app.add_option("--seed", o.seed, "Seed of the game's random source");
  app.add_option("--data-dir", dataDir, "Folder of the saved game state");
  app.add_option("--content", contentDir, "Content folder");
  app.add_option("--pref", prefs, "KEY=INT: set a saved integer before the first frame");
  app.add_option("--pref-text", prefTexts, "KEY=TEXT: set a saved text before the first frame");
  app.add_option("--script", script, "Headless: JSON lines of timed input");
  app.add_option("--dump-state", dump, "Write the final state as JSON to this file");
  std::string clock;
  app.add_option("--clock", clock,
                 "YYYY-MM-DDTHH:MM:SS: start the wall clock at this local time, then follow game time");
  sd::WindowOptions w;
  std::string screenshotFile = "screenshot.png";
  std::vector<std::string> clicks;
  app.add_option("--screenshot-at", w.screenshotAt, "Window: draw this frame into --screenshot-file and quit")
      ->check(CLI::PositiveNumber);
  app.add_option("--screenshot-file", screenshotFile, "Window: PNG file of --screenshot-at")
      ->capture_default_str();
  app.add_option("--click", clicks,
                 "Window: FRAME:X,Y (FRAME from 2), a left click at window pixel (X, Y) from the top left");
  std::vector<float> view;
  app.add_option("--view", view, "Window: X Y Z PITCH YAW, a camera placed over the scene's own")
      ->expected(5);
  app.add_flag("--hide-ui", w.hideUi, "Window: draw the scene without its interface");
  CLI11_PARSE(app, argc, argv);
  w.screenshotFile = screenshotFile;
  if (view.size() == 5) w.view = std::array<float, 5>{view[0], view[1], view[2], view[3], view[4]};
  for (const auto& c : clicks) {
    sd::ScriptedClick click;
    if (!parseClick(c, click)) {
      sd::log::error("--click {}: expected FRAME:X,Y with FRAME from 2", c);
      return 2;
    }
    w.clicks.push_back(click);
  }
  o.dataDir = dataDir;
  o.contentDir = contentDir;
  o.script = script;
  o.dumpState = dump;
  if (!clock.empty()) {
    o.clockStart = sd::parseIsoDateTime(clock);
    if (!o.clockStart) {
      sd::log::error("--clock {}: expected YYYY-MM-DDTHH:MM:SS", clock);
      return 2;
    }
  }
  for (const auto& p : prefs) {
    std::pair<std::string, int32_t> kv;
    if (!splitPair(p, kv)) {
      sd::log::error("--pref {}: expected KEY=INT (a 32-bit integer)", p);
      return 2;
    }
    o.prefInts.push_back(kv);
  }
  for (const auto& p : prefTexts) {
    std::pair<std::string, std::string> kv;
    if (!splitPair(p, kv)) {
      sd::log::error("--pref-text {}: expected KEY=TEXT", p);
      return 2;
    }
    o.prefTexts.push_back(kv);
  }
  if (!o.headless) {
    if (auto code = sd::runWindow(o, w)) return *code;
    if (w.screenshotAt > 0) {
      sd::log::error("--screenshot-at needs a window");
      return 2;
    }
  }
  return sd::runHeadless(o);
}
