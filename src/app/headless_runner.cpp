#include "app/headless_runner.hpp"

#include <optional>

#include "app/game_setup.hpp"
#include "app/input_script.hpp"
#include "app/state_dump.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/application.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {

int runHeadless(const RunOptions& o) {
  // Read before anything else: an unreadable script is a bad argument and must not cost a run.
  std::optional<InputScript> script = o.script.empty() ? InputScript{} : InputScript::load(o.script);
  if (!script) return 2;
  const GameFolders folders = resolveFolders(o);
  auto prefs = openSavedState(o, folders);
  World world(WorldConfig{folders.content, o.seed, prefs.get()});
  installGameServices(world, folders, o);
  if (!loadFirstScene(world, o, folders)) return 2;

  const Application* app = world.system<Application>();
  for (int64_t frame = 1; frame <= o.frames; ++frame) {
    script->feed(frame, world.input());
    world.step(o.dt);
    if (app && app->quitRequested()) break;  // the game quit (its exit button)
  }

  if (!o.dumpState.empty() && !writeStateDump(world, o.dumpState)) return 1;
  return 0;
}

}  // namespace sd
