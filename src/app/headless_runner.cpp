#include "app/headless_runner.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/bot.hpp"
#include "app/game_setup.hpp"
#include "app/input_recorder.hpp"
#include "app/input_script.hpp"
#include "app/state_dump.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/application.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {

namespace {
// A bot or a replay without --frames runs until it ends, but never past this.
constexpr int64_t kUnboundedFrames = 100'000'000;
}  // namespace

int runHeadless(const RunOptions& o) {
  // Read before anything else: an unreadable script is a bad argument and must not cost a run.
  std::optional<InputScript> script = o.script.empty() ? InputScript{} : InputScript::load(o.script);
  if (!script) return 2;
  std::unique_ptr<InputRecorder> recorder;
  if (!o.record.empty() && !(recorder = InputRecorder::open(o.record))) return 2;
  const GameFolders folders = resolveFolders(o);
  auto prefs = openSavedState(o, folders);
  // A bot run of one level starts with that level open on the level select, as --pref would.
  if (o.bot && o.botLevel > 1 && prefs->getInt("SavedQuest") < o.botLevel - 1)
    prefs->setInt("SavedQuest", o.botLevel - 1);
  World world(WorldConfig{folders.content, o.seed, prefs.get()});
  installGameServices(world, folders, o);
  if (!loadFirstScene(world, o, folders)) return 2;

  std::optional<Bot> bot;
  if (o.bot) {
    BotOptions b;
    b.firstLevel = o.botLevel > 0 ? o.botLevel : 1;
    b.lastLevel = o.botLevel > 0 ? o.botLevel : 10;
    b.freeRoamSeconds = o.botLevel > 0 && o.botLevel <= 10 ? 0 : o.botFreeRoamSeconds;
    b.levelSeconds = o.botLevelSeconds;
    b.stuckSeconds = o.botStuckSeconds;
    b.seed = o.seed;
    bot.emplace(world, b);
  }
  const int64_t frames = o.framesGiven        ? o.frames
                         : bot                ? kUnboundedFrames
                         : script->endFrame() ? *script->endFrame()
                                              : o.frames;
  const Application* app = world.system<Application>();
  const auto started = std::chrono::steady_clock::now();
  int64_t ran = 0;
  size_t fromGame = 0;  // events the game queued for the next frame itself
  for (int64_t frame = 1; frame <= frames; ++frame) {
    script->feed(frame, world.input());
    if (bot) {
      bot->act();
      if (bot->done()) break;
    }
    const float dt = script->frameTime(frame, o.dt);
    if (recorder) recorder->frame(frame, dt, world.input().queued(), fromGame);
    world.step(dt);
    ran = frame;
    fromGame = world.input().queued().size();
    if (app && app->quitRequested()) break;  // the game quit (its exit button)
  }
  if (recorder && !recorder->finish(ran)) return 1;

  int code = 0;
  if (bot) {
    if (!bot->done())
      bot->stop(app && app->quitRequested() ? "the game quit" : "the frame limit was reached");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", bot->summary(wall).c_str());
    std::fflush(stdout);
    if (bot->failed()) code = 3;
  }
  if (!o.dumpState.empty() && !writeStateDump(world, o.dumpState)) return 1;
  return code;
}

}  // namespace sd
