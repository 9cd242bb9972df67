#pragma once
// Building a tiled Detour navigation mesh from solid boxes with Recast.
//
// Recast rasterises surfaces, not solids: a box resting on the floor leaves the floor under it
// walkable, with the box's height as head room. The builder therefore carves the inside of every
// box out of the walkable area before eroding it by the agent radius, so agents keep their
// radius from every wall and never plan through a solid.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/math/quat.hpp"

class dtNavMesh;

namespace sd {

// One solid box of the static world, in world space.
struct NavBox {
  Vec3 center;
  Quat rotation;
  Vec3 halfExtents;
  bool operator==(const NavBox&) const = default;
};

// The one agent size the mesh is built for, and the voxel grid. Metres and degrees.
struct NavMeshSettings {
  float cellSize = 0.25f;  // horizontal voxel; the radius should be a whole number of cells
  float cellHeight = 0.1f;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  int tileCells = 64;  // tile side in cells; larger worlds get larger tiles (Detour's id bits)
};

// Flags every walkable polygon carries; the query filter includes exactly these.
inline constexpr uint16_t kNavWalkable = 1;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when there is nothing walkable (no boxes, or none with a top an agent fits on).
NavMeshPtr buildNavMesh(std::span<const NavBox> boxes, const NavMeshSettings& settings);

}  // namespace sd
