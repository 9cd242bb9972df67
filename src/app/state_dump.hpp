#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace sd {

class World;

// Frame count, game time, time scale, open scenes, every preference, and every object with
// its path, tag, active flag, world position and the described fields of its components.
nlohmann::json dumpState(World& world);
// Writes dumpState to `file`; false after one log line when any part of the write or the close
// failed (a full disk, /dev/full, a folder in the way), so a run never reports a missing or
// truncated dump as success.
bool writeStateDump(World& world, const std::filesystem::path& file);

}  // namespace sd
