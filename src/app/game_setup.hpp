#pragma once
// What every run of the game does before its first frame, with or without a window: the data
// and content folders, the saved state with the command line's overrides, the services and
// the first scene.
#include <filesystem>
#include <memory>

#include "app/run_options.hpp"

namespace sd {

class Preferences;
class World;

struct GameFolders {
  std::filesystem::path data, content, cache;
};
GameFolders resolveFolders(const RunOptions& options);

// The store in the data folder, with --pref and --pref-text applied.
std::unique_ptr<Preferences> openSavedState(const RunOptions& options, const GameFolders& folders);

// The services, with analytics writing into the data folder and the wall clock of --clock.
void installGameServices(World& world, const GameFolders& folders, const RunOptions& options);
// --scene, else the first in build order. False, after one log line, when there is none to run.
bool loadFirstScene(World& world, const RunOptions& options, const GameFolders& folders);

}  // namespace sd
