#pragma once
// The scene director's run-wide values: they live for the whole run of a world, across scene
// loads, and are never saved (see platform/core/run_state.hpp). Reached through
// UsefulFunctions::car(world) and UsefulFunctions::Instance(world).
#include "platform/core/handle.hpp"

namespace sd {

class UsefulFunctions;

struct ScriptingRun {
  bool car = false;                  // true while the player drives
  Handle<UsefulFunctions> director;  // the cached singleton
};

}  // namespace sd
