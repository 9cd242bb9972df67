#pragma once
#include <nlohmann/json.hpp>

namespace sd {

class World;

// Frame count, game time, time scale, open scenes, every preference, and every object with
// its path, tag, active flag, world position and the described fields of its components.
nlohmann::json dumpState(World& world);

}  // namespace sd
