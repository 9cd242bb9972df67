#include "app/game_setup.hpp"

#include "app/services.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/clock/wall_clock.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {

GameFolders resolveFolders(const RunOptions& o) {
  return {o.dataDir.empty() ? defaultDataDir() : o.dataDir,
          o.contentDir.empty() ? defaultContentDir() : o.contentDir, defaultCacheDir()};
}

std::unique_ptr<Preferences> openSavedState(const RunOptions& o, const GameFolders& folders) {
  auto prefs = Preferences::open(folders.data / "prefs.sqlite3");
  for (const auto& [k, v] : o.prefInts) prefs->setInt(k, v);
  for (const auto& [k, v] : o.prefTexts) prefs->setString(k, v);
  return prefs;
}

void installGameServices(World& world, const GameFolders& folders, const RunOptions& o) {
  installServices(world);
  // The city's walkable mesh takes seconds to build. It is kept in the cache folder, keyed by
  // the geometry, so that a fresh saved game (a new player, each test or bot run) reads it too.
  if (auto* nav = world.system<Navigation>()) nav->setCacheFolder(folders.cache / "navmesh");
  if (o.clockStart)
    world.addSystem<WallClock>(world.time(), *o.clockStart);
  else
    world.addSystem<WallClock>();
  if (auto* analytics = world.system<EventAnalytics>()) analytics->writeToFolder(folders.data);
}

bool loadFirstScene(World& world, const RunOptions& o, const GameFolders& folders) {
  std::string scene = o.scene;
  if (scene.empty()) {
    if (world.content().buildOrder().empty()) {
      log::error("{}: no scenes in the build order; nothing to run", folders.content.string());
      return false;
    }
    scene = world.content().buildOrder().front();
  }
  return world.scenes().loadNow(scene) != nullptr;
}

}  // namespace sd
