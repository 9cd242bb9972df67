#include "app/headless_runner.hpp"

#include <fstream>

#include "app/input_script.hpp"
#include "app/services.hpp"
#include "app/state_dump.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {

int runHeadless(const RunOptions& o) {
  const auto dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  const auto contentDir = o.contentDir.empty() ? defaultContentDir() : o.contentDir;
  auto prefs = Preferences::open(dataDir / "prefs.sqlite3");
  for (const auto& [k, v] : o.prefInts) prefs->setInt(k, v);
  for (const auto& [k, v] : o.prefTexts) prefs->setString(k, v);

  World world(WorldConfig{contentDir, o.seed, prefs.get()});
  installServices(world);
  if (auto* analytics = world.system<EventAnalytics>()) analytics->writeToFolder(dataDir);

  std::string scene = o.scene;
  if (scene.empty()) {
    if (world.content().buildOrder().empty()) {
      log::error("{}: no scenes in the build order; nothing to run", contentDir.string());
      return 2;
    }
    scene = world.content().buildOrder().front();
  }
  if (!world.scenes().loadNow(scene)) return 2;

  InputScript script = o.script.empty() ? InputScript{} : InputScript::load(o.script);
  for (int64_t frame = 1; frame <= o.frames; ++frame) {
    script.feed(frame, world.input());
    world.step(o.dt);
  }

  if (!o.dumpState.empty()) {
    std::ofstream out(o.dumpState);
    if (!out) {
      log::error("{}: cannot write the state dump", o.dumpState.string());
      return 1;
    }
    out << dumpState(world).dump(1) << '\n';
  }
  return 0;
}

}  // namespace sd
