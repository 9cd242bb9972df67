#pragma once
// The story's run-wide values: they live for the whole run of a world, across scene loads, and
// are never saved (see platform/core/run_state.hpp). Reached through the accessors of the
// classes that own them (QuestManager::skipvalue(world), QuestManager::Instance(world),
// CLManager::instance(world), SceneDirector::car(world), and the menus' gameplay::count(world)
// and sound::muted(world), which the level flow reads below the menus).
#include "platform/core/handle.hpp"

namespace sd {

class CLManager;
class QuestManager;
class SceneDirector;

struct StoryRun {
  // Failures since the player last left a level through success or Home.
  int skipvalue = 0;
  Handle<QuestManager> questManager;  // the cached singleton
  Handle<CLManager> levelSelect;      // the level-select screen, set when it is created
  bool car = false;                   // true while the player drives (SceneDirector::car)
  Handle<SceneDirector> director;     // the cached director, as the story sees it
  int count = 0;                      // the chosen character, 0 to 2 (gameplay::count)
  bool muted = false;                 // the global mute (sound::muted)
};

}  // namespace sd
