#include "platform/navigation/nav_mesh_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"

namespace sd {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Detour packs tile, polygon and salt into 32-bit ids; the salt needs at least 10 bits.
constexpr int kIdBits = 22;
constexpr int kMaxTileBits = 14;
// Tile builds share the machine with the game's own loading work.
constexpr size_t kMaxBuildThreads = 8;

// A box prepared for rasterising and carving.
struct Solid {
  std::array<Vec3, 8> corners;         // corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2
  std::array<int, 36> tris;            // 12 triangles into corners, wound so normals face outwards
  Vec3 min, max;                       // world bounds
  std::array<float, 8 * 3> footprint;  // convex outline in the xz plane (y unused)
  int footprintCount = 0;
  // Height of the lowest corner of the most upward face: carving stays below it so the box's
  // own top remains walkable.
  float topFloor = 0;
};

float cross2(Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Andrew's monotone chain over the corners projected on the ground plane.
void buildFootprint(Solid& s) {
  std::array<Vec3, 8> p = s.corners;
  std::sort(p.begin(), p.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  std::array<Vec3, 16> hull;
  int k = 0;
  for (int i = 0; i < 8; ++i) {
    while (k >= 2 && cross2(hull[k - 2], hull[k - 1], p[i]) <= 1e-6f) --k;
    hull[k++] = p[i];
  }
  for (int i = 6, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross2(hull[k - 2], hull[k - 1], p[i]) <= 1e-6f) --k;
    hull[k++] = p[i];
  }
  s.footprintCount = std::max(k - 1, 0);  // the last point repeats the first
  for (int i = 0; i < s.footprintCount; ++i) {
    s.footprint[i * 3 + 0] = hull[i].x;
    s.footprint[i * 3 + 1] = 0;
    s.footprint[i * 3 + 2] = hull[i].z;
  }
}

Solid makeSolid(const NavBox& box) {
  Solid s;
  s.min = {1e30f, 1e30f, 1e30f};
  s.max = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                     (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                     (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
    const Vec3 c = box.center + box.rotation * local;
    s.corners[i] = c;
    s.min = {std::min(s.min.x, c.x), std::min(s.min.y, c.y), std::min(s.min.z, c.z)};
    s.max = {std::max(s.max.x, c.x), std::max(s.max.y, c.y), std::max(s.max.z, c.z)};
  }
  float bestUp = -2;
  int t = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int b = 1 << ((axis + 1) % 3), c = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int base = side ? (1 << axis) : 0;
      std::array<int, 4> q{base, base | b, base | b | c, base | c};
      const Vec3 v0 = s.corners[q[0]], v1 = s.corners[q[1]], v2 = s.corners[q[2]];
      Vec3 normal = cross(v1 - v0, v2 - v0);  // Recast's convention for a triangle's normal
      const Vec3 faceCenter = (v0 + v2) * 0.5f;
      if (dot(normal, faceCenter - box.center) < 0) {
        std::swap(q[1], q[3]);
        normal = -normal;
      }
      for (int k : {q[0], q[1], q[2], q[0], q[2], q[3]}) s.tris[t++] = k;
      const float up = normal.normalized().y;
      if (up > bestUp) {
        bestUp = up;
        s.topFloor = std::min({s.corners[q[0]].y, s.corners[q[1]].y, s.corners[q[2]].y, s.corners[q[3]].y});
      }
    }
  }
  buildFootprint(s);
  return s;
}

// How far from the origin a box may reach and still be ground, in metres: four times the city's
// half-width (it spans 1 km), and near enough that every voxel and tile count stays an int and
// a mesh over the whole square costs at most about 16 times the city's. A box beyond it (a wild
// size or place in content, an infinity) is left out.
constexpr float kReach = 2000;

// Asked of the box before its solid is made: the outline of a box at the float limit or at
// NaN is no convex outline, and would not fit the solid's arrays. Its bounding sphere serves,
// however it is turned; a turn of NaN leaves it nowhere.
bool withinReach(const NavBox& b) {
  const Quat& q = b.rotation;
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  const float radius = b.halfExtents.length();
  for (const float c : {b.center.x, b.center.y, b.center.z})
    if (!(std::abs(c) + radius <= kReach)) return false;  // NaN too
  return true;
}

struct Grid {
  Vec3 origin;      // world min of the geometry
  float top = 0;    // world max height of the geometry
  float tileWidth;  // metres
  int tileCells;
  int tilesX, tilesZ;
};

// What one worker reuses from tile to tile.
struct Scratch {
  rcContext ctx{false};
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

// One tile's result: Detour data (freed with dtFree unless the mesh takes it), or the step that
// failed; neither when the tile has nothing walkable.
struct TileResult {
  unsigned char* data = nullptr;
  int size = 0;
  const char* failedAt = nullptr;
};

rcConfig tileConfig(const NavMeshSettings& s, const Grid& grid, int tx, int tz) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = grid.tileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.cellSize * 6;
  cfg.detailSampleMaxError = s.cellHeight;
  const float border = static_cast<float>(cfg.borderSize) * s.cellSize;
  cfg.bmin[0] = grid.origin.x + static_cast<float>(tx) * grid.tileWidth - border;
  cfg.bmin[1] = grid.origin.y;
  cfg.bmin[2] = grid.origin.z + static_cast<float>(tz) * grid.tileWidth - border;
  cfg.bmax[0] = grid.origin.x + static_cast<float>(tx + 1) * grid.tileWidth + border;
  cfg.bmax[1] = grid.top;
  cfg.bmax[2] = grid.origin.z + static_cast<float>(tz + 1) * grid.tileWidth + border;
  return cfg;
}

TileResult buildTile(const NavMeshSettings& settings, const Grid& grid, const std::vector<Solid>& solids,
                     const std::vector<int>& boxes, int tx, int tz, int maxPolys, Scratch& scratch) {
  const rcConfig cfg = tileConfig(settings, grid, tx, tz);
  rcContext& ctx = scratch.ctx;
  auto fail = [](const char* step) { return TileResult{nullptr, 0, step}; };

  scratch.verts.clear();
  scratch.tris.clear();
  for (int index : boxes) {
    const Solid& s = solids[static_cast<size_t>(index)];
    const int first = static_cast<int>(scratch.verts.size() / 3);
    for (const Vec3& c : s.corners) scratch.verts.insert(scratch.verts.end(), {c.x, c.y, c.z});
    for (int k : s.tris) scratch.tris.push_back(first + k);
  }
  const int nv = static_cast<int>(scratch.verts.size() / 3);
  const int nt = static_cast<int>(scratch.tris.size() / 3);
  scratch.areas.assign(static_cast<size_t>(nt), RC_NULL_AREA);

  HeightfieldPtr hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the height field");
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, scratch.verts.data(), nv, scratch.tris.data(), nt,
                          scratch.areas.data());
  if (!rcRasterizeTriangles(&ctx, scratch.verts.data(), nv, scratch.tris.data(), scratch.areas.data(), nt,
                            *hf, cfg.walkableClimb))
    return fail("rasterising");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("the compact height field");
  hf.reset();

  // The floor inside a solid is open space under its top as far as Recast can tell.
  for (int index : boxes) {
    const Solid& s = solids[static_cast<size_t>(index)];
    const float low = s.min.y - cfg.ch, high = s.topFloor - 2 * cfg.ch;
    if (high > low && s.footprintCount >= 3)
      rcMarkConvexPolyArea(&ctx, s.footprint.data(), s.footprintCount, low, high, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions");

  ContoursPtr cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  if (cset->nconts == 0) return {};
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("the detail mesh");
  if (pmesh->npolys == 0) return {};
  if (pmesh->npolys > maxPolys || pmesh->nverts >= 0xffff) return fail("packing (too many polygons)");
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkable : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileResult result;
  if (!dtCreateNavMeshData(&params, &result.data, &result.size)) return fail("packing");
  return result;
}

int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

}  // namespace

NavMeshPtr buildNavMesh(std::span<const NavBox> boxes, const NavMeshSettings& settings) {
  if (boxes.empty()) return nullptr;
  std::vector<Solid> solids;
  solids.reserve(boxes.size());
  Grid grid{};
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  size_t faraway = 0;
  for (const NavBox& b : boxes) {
    if (!withinReach(b)) {
      ++faraway;
      continue;
    }
    solids.push_back(makeSolid(b));
    const Solid& s = solids.back();
    lo = {std::min(lo.x, s.min.x), std::min(lo.y, s.min.y), std::min(lo.z, s.min.z)};
    hi = {std::max(hi.x, s.max.x), std::max(hi.y, s.max.y), std::max(hi.z, s.max.z)};
  }
  if (faraway > 0)
    log::error("navigation mesh: {} of {} static boxes reach past {} m from the origin; they are left out",
               faraway, boxes.size(), kReach);
  if (solids.empty()) return nullptr;
  grid.origin = lo;
  // Head room above the highest top, so agents standing there are not cut off.
  grid.top = hi.y + settings.agentHeight;
  grid.tileCells = std::max(settings.tileCells, 8);
  for (;;) {
    grid.tileWidth = static_cast<float>(grid.tileCells) * settings.cellSize;
    grid.tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / grid.tileWidth)));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / grid.tileWidth)));
    if (grid.tilesX * grid.tilesZ <= (1 << kMaxTileBits)) break;
    grid.tileCells *= 2;
  }
  const int tileBits = bitsFor(grid.tilesX * grid.tilesZ);
  const int maxPolys = 1 << (kIdBits - tileBits);

  // Each tile sees the boxes that reach into it or its border.
  const float border = (std::ceil(settings.agentRadius / settings.cellSize) + 3) * settings.cellSize;
  std::vector<std::vector<int>> perTile(static_cast<size_t>(grid.tilesX * grid.tilesZ));
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileWidth)), 0, count - 1);
  };
  for (size_t i = 0; i < solids.size(); ++i) {
    const Solid& s = solids[i];
    const int x0 = tileOf(s.min.x - border, lo.x, grid.tilesX),
              x1 = tileOf(s.max.x + border, lo.x, grid.tilesX);
    const int z0 = tileOf(s.min.z - border, lo.z, grid.tilesZ),
              z1 = tileOf(s.max.z + border, lo.z, grid.tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        perTile[static_cast<size_t>(z * grid.tilesX + x)].push_back(static_cast<int>(i));
  }

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  params.orig[0] = lo.x;
  params.orig[1] = lo.y;
  params.orig[2] = lo.z;
  params.tileWidth = grid.tileWidth;
  params.tileHeight = grid.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = maxPolys;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    log::error("navigation mesh: Detour refused a grid of {} x {} tiles", grid.tilesX, grid.tilesZ);
    return nullptr;
  }

  // Tiles are independent: workers build them, the mesh takes them in order afterwards
  // (adding tiles is not thread safe, and log lines come from this thread).
  std::vector<int> work;
  for (int i = 0; i < grid.tilesX * grid.tilesZ; ++i)
    if (!perTile[static_cast<size_t>(i)].empty()) work.push_back(i);
  std::vector<TileResult> results(work.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    Scratch scratch;
    for (size_t k; (k = next.fetch_add(1)) < work.size();) {
      const int i = work[k];
      results[k] = buildTile(settings, grid, solids, perTile[static_cast<size_t>(i)], i % grid.tilesX,
                             i / grid.tilesX, maxPolys, scratch);
    }
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxBuildThreads);
  {
    std::vector<std::jthread> pool;
    for (size_t t = 1; t < std::min(threads, work.size()); ++t) pool.emplace_back(worker);
    worker();
  }

  int tiles = 0;
  for (size_t k = 0; k < work.size(); ++k) {
    const int x = work[k] % grid.tilesX, z = work[k] / grid.tilesX;
    TileResult& r = results[k];
    if (r.failedAt)
      log::error("navigation mesh: tile ({}, {}) failed at {}; it stays unwalkable", x, z, r.failedAt);
    if (!r.data) continue;
    if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(r.data);
      log::error("navigation mesh: tile ({}, {}) could not be added", x, z);
      continue;
    }
    ++tiles;
  }
  if (tiles == 0) return nullptr;
  return mesh;
}

}  // namespace sd
