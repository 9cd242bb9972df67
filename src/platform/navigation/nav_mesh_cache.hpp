#pragma once
// The built navigation mesh kept on disk, keyed by what it was built from: the static boxes
// and the build settings. Building the city's mesh takes seconds; reading it back takes
// milliseconds. A file that is missing, short, of another format or another key is not used
// (the mesh is built again and the file replaced); nothing but the mesh's own tiles is read.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/navigation/nav_mesh_builder.hpp"

namespace sd {

// Changes with any box, any setting, and the file format.
uint64_t navMeshKey(std::span<const NavBox> boxes, const NavMeshSettings& settings);

// The file for `key` in `folder`.
std::filesystem::path navMeshCacheFile(const std::filesystem::path& folder, uint64_t key);

// Null (after one log line saying why, unless the file does not exist) when the file cannot be used.
NavMeshPtr loadNavMesh(const std::filesystem::path& file, uint64_t key);

// Written whole to a temporary file and renamed over `file`, so a reader never sees half of
// one. False (after one log line) when it cannot be written.
bool saveNavMesh(const dtNavMesh& mesh, const std::filesystem::path& file, uint64_t key);

}  // namespace sd
