#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/clock/wall_clock.hpp"
#include "platform/core/log.hpp"

namespace sd {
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

// Limits of the numeric options. A run of kMaxFrames at 60 frames a second lasts about 19 days;
// anything longer is a typo that would never end. The world clamps a longer frame anyway.
constexpr int64_t kMaxFrames = 100'000'000;
constexpr double kMaxDt = 1.0;

// An option given with an empty value ("--data-dir ''") would silently mean its default (the
// real saved game, the shipped content); that is never what the caller meant.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("must not be empty") : std::string(); },
    "NOT EMPTY");

// Strictly positive, finite seconds up to kMaxDt; NaN fails every comparison, so each bound is
// tested for success rather than failure.
const CLI::Validator kFrameSeconds(
    [](std::string& value) {
      double dt = 0;
      if (!CLI::detail::lexical_cast(value, dt) || !std::isfinite(dt) || !(dt > 0) || !(dt <= kMaxDt))
        return fmt::format("must be a number of seconds above 0 and at most {}", kMaxDt);
      return std::string();
    },
    "SECONDS");

// A whole number from `lo` to `hi`, all of the text: from_chars takes no sign for an unsigned
// type, spaces or trailing garbage, and reports overflow instead of wrapping.
template <class T>
CLI::Validator wholeNumber(T lo, T hi) {
  return CLI::Validator(
      [lo, hi](std::string& value) {
        T v{};
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || v < lo || v > hi)
          return fmt::format("must be a whole number from {} to {}", lo, hi);
        return std::string();
      },
      "INT");
}

// One line on stderr, as every other failure of the run reports itself.
int badArguments(const CLI::App& app, const CLI::ParseError& e) {
  std::string message = e.what();
  std::replace(message.begin(), message.end(), '\n', ' ');
  log::error("{}: {} (see --help)", app.get_name(), message);
  return 2;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, RunOptions& o, WindowOptions& w) {
  CLI::App app{"Stardom Street Days", "stardom"};
  std::vector<std::string> prefs, prefTexts;
  std::string dataDir, contentDir, script, dump;
  app.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
  app.add_option("--scene", o.scene, "Scene to start in (default: the first in build order)")
      ->check(kNotEmpty);
  app.add_option("--frames", o.frames, "Frames to run (a window runs until closed without it)")
      ->check(wholeNumber<int64_t>(0, kMaxFrames));
  app.add_option("--dt", o.dt, "Headless: seconds per frame")->check(kFrameSeconds);
  app.add_option("--seed", o.seed, "Seed of the game's random source")
      ->check(wholeNumber<uint64_t>(0, UINT64_MAX));
  app.add_option("--data-dir", dataDir, "Folder of the saved game state")->check(kNotEmpty);
  app.add_option("--content", contentDir, "Content folder")->check(kNotEmpty);
  app.add_option("--pref", prefs, "KEY=INT: set a saved integer before the first frame");
  app.add_option("--pref-text", prefTexts, "KEY=TEXT: set a saved text before the first frame");
  app.add_option("--script", script, "Headless: JSON lines of timed input")->check(kNotEmpty);
  app.add_option("--dump-state", dump, "Write the final state as JSON to this file")->check(kNotEmpty);
  std::string record;
  app.add_option("--record", record, "Write every frame's input to this file as an input script")
      ->check(kNotEmpty);
  app.add_flag("--bot", o.bot, "Headless: the autoplay bot plays every level, then free roam");
  app.add_option("--bot-level", o.botLevel,
                 "Headless: the bot plays this story level (1 to 10) alone, or free roam (11)")
      ->check(wholeNumber<int>(1, 11));
  app.add_option("--bot-free-roam", o.botFreeRoamSeconds, "Bot: game seconds of free roam after level 10")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--bot-level-seconds", o.botLevelSeconds, "Bot: game seconds a level may take")
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--bot-stuck-seconds", o.botStuckSeconds, "Bot: seconds without progress before it gives up")
      ->check(CLI::Range(1.0, 86400.0));
  std::string clock;
  app.add_option("--clock", clock,
                 "YYYY-MM-DDTHH:MM:SS: start the wall clock at this local time, then follow game time");
  std::string screenshotFile = "screenshot.png";
  std::vector<std::string> clicks;
  app.add_option("--screenshot-at", w.screenshotAt, "Window: draw this frame into --screenshot-file and quit")
      ->check(wholeNumber<int64_t>(1, kMaxFrames));
  app.add_option("--screenshot-file", screenshotFile, "Window: PNG file of --screenshot-at")
      ->capture_default_str()
      ->check(kNotEmpty);
  app.add_option("--click", clicks,
                 "Window: FRAME:X,Y (FRAME from 2), a left click at window pixel (X, Y) from the top left");
  std::vector<float> view;
  app.add_option("--view", view, "Window: X Y Z PITCH YAW, a camera placed over the scene's own")
      ->expected(5);
  app.add_flag("--hide-ui", w.hideUi, "Window: draw the scene without its interface");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return badArguments(app, e);
  }
  w.screenshotFile = screenshotFile;
  o.framesGiven = app.count("--frames") > 0;
  o.record = record;
  if (o.botLevel > 0) o.bot = true;
  if (o.bot) o.headless = true;  // the bot plays without a window
  if (o.headless && w.screenshotAt > 0) {
    // Without a window nothing draws the frame: the run would end in success with no picture.
    log::error("--screenshot-at needs a window; --headless and the bot draw nothing");
    return 2;
  }
  if (view.size() == 5) w.view = std::array<float, 5>{view[0], view[1], view[2], view[3], view[4]};
  for (const auto& c : clicks) {
    ScriptedClick click;
    if (!parseClick(c, click)) {
      log::error("--click {}: expected FRAME:X,Y with FRAME from 2", c);
      return 2;
    }
    w.clicks.push_back(click);
  }
  o.dataDir = dataDir;
  o.contentDir = contentDir;
  o.script = script;
  o.dumpState = dump;
  if (!clock.empty()) {
    o.clockStart = parseIsoDateTime(clock);
    if (!o.clockStart) {
      log::error("--clock {}: expected YYYY-MM-DDTHH:MM:SS", clock);
      return 2;
    }
  }
  for (const auto& p : prefs) {
    std::pair<std::string, int32_t> kv;
    if (!splitPair(p, kv)) {
      log::error("--pref {}: expected KEY=INT (a 32-bit integer)", p);
      return 2;
    }
    o.prefInts.push_back(kv);
  }
  for (const auto& p : prefTexts) {
    std::pair<std::string, std::string> kv;
    if (!splitPair(p, kv)) {
      log::error("--pref-text {}: expected KEY=TEXT", p);
      return 2;
    }
    o.prefTexts.push_back(kv);
  }
  return std::nullopt;
}

bool displayNamed() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

}  // namespace sd
