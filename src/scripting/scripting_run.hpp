#pragma once
// The scene director's run-wide values: they live for the whole run of a world, across scene
// loads, and are never saved (see platform/core/run_state.hpp). Reached through
// UsefulFunctions::Instance(world); the driving flag is the story's (SceneDirector::car).
#include "platform/core/handle.hpp"

namespace sd {

class UsefulFunctions;

struct ScriptingRun {
  Handle<UsefulFunctions> director;  // the cached singleton
};

}  // namespace sd
