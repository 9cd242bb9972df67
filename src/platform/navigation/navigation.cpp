/*
 * Keeps one mesh and one Detour query in step with the static geometry, and answers path requests
 * from them. Scene changes and new geometry only set a dirty flag; ensureMesh then compares the
 * boxes and, if they differ, loads or builds a mesh. Each frame runs in a fixed order: mesh,
 * queued searches within the budget, then the agents' steps. Agents are held as raw pointers in
 * the agent list and two queues, and polygon ids are valid only for the generation they were found
 * in.
 */
#include "platform/navigation/navigation.hpp"

#include <algorithm>
#include <chrono>

#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/detour_state.hpp"
#include "platform/navigation/nav_mesh_cache.hpp"
#include "platform/navigation/static_geometry.hpp"

namespace sd {
namespace {
// Search nodes of the shared query: enough for a path across a city of a few thousand polygons.
constexpr int kSearchNodes = 4096;
// How far from an asked-for destination the mesh is looked for.
constexpr Vec3 kGoalExtents{5.0f, 10.0f, 5.0f};
}  // namespace

Navigation::Navigation(World& world, NavMeshSettings settings)
    : world_(world), settings_(settings), queries_(std::make_unique<Queries>()) {
  queries_->filter.setIncludeFlags(kNavWalkable);
  queries_->filter.setExcludeFlags(0);
  queries_->pathScratch.resize(kMaxAgentPath);
  sceneLoaded_ =
      ScopedConnection(world_.scenes().sceneLoaded.connect([this](Scene&, LoadSceneMode) { dirty_ = true; }));
}

// Defined here, where Queries is a complete type, as its unique_ptr needs. Members die in reverse
// order of declaration, so the query goes before the mesh it refers to.
Navigation::~Navigation() = default;

// An empty list counts as geometry too: the optional is then set, and the scenes' colliders are no
// longer gathered.
void Navigation::setGeometry(std::vector<NavBox> boxes) {
  fixedGeometry_ = std::move(boxes);
  dirty_ = true;
}

void Navigation::sceneUnloading(Scene&) { dirty_ = true; }

bool Navigation::ensureMesh() {
  if (!dirty_) return mesh_ != nullptr;
  // Cleared before the work, so a world with nothing walkable is not rebuilt every frame, only
  // after the next change.
  dirty_ = false;
  std::vector<NavBox> boxes = fixedGeometry_ ? *fixedGeometry_ : gatherStaticBoxes(world_);
  // Equal boxes in the same order keep the mesh, its generation and thus the agents' polygon ids.
  // Without built_, a first call with no boxes would match the empty builtFrom_ and pass for a
  // finished build.
  if (built_ && boxes == builtFrom_) return mesh_ != nullptr;

  const auto started = std::chrono::steady_clock::now();
  queries_->query.reset(dtAllocNavMeshQuery());  // the query refers to the old mesh: it goes first
  mesh_.reset();
  fromCache_ = false;
  const uint64_t key = cacheFolder_.empty() ? 0 : navMeshKey(boxes, settings_);
  const std::filesystem::path cacheFile =
      cacheFolder_.empty() ? std::filesystem::path{} : navMeshCacheFile(cacheFolder_, key);
  if (!cacheFile.empty()) {
    mesh_ = loadNavMesh(cacheFile, key);
    fromCache_ = mesh_ != nullptr;
  }
  if (!mesh_) {
    mesh_ = buildNavMesh(boxes, settings_);
    // The result is not needed: if saving fails, the mesh just built is used all the same.
    if (mesh_ && !cacheFile.empty()) saveNavMesh(*mesh_, cacheFile, key);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  builtFrom_ = std::move(boxes);
  built_ = true;
  // Moves on even when no mesh came out, since ids from the old one are dead either way. The first
  // build gives 1, which leaves zero free for "none".
  ++generation_;
  if (!mesh_) {
    log::warn("navigation mesh: nothing walkable among {} static boxes; agents stay where they are",
              builtFrom_.size());
    return false;
  }
  if (dtStatusFailed(queries_->query->init(mesh_.get(), kSearchNodes))) {
    log::error("navigation mesh: the path query could not be set up; agents stay where they are");
    // Without a working query the mesh is of no use; dropping it makes later calls return false
    // until the geometry changes.
    mesh_.reset();
    return false;
  }
  log::info("navigation mesh: {} {} static boxes in {:.1f} ms",
            fromCache_ ? "read from the cache of" : "built from", builtFrom_.size(), ms);
  return true;
}

bool Navigation::Queries::nearest(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& onMesh) const {
  const float center[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  float point[3];
  ref = 0;
  // Detour reports success with a zero ref when no polygon lies within the extents, so both are
  // tested.
  if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, point)) || ref == 0) return false;
  onMesh = {point[0], point[1], point[2]};
  return true;
}

// Remembers the last goal looked up, misses included, so a crowd sent to one point costs one mesh
// lookup: 200 agents asking in a row search once. The generation is part of the match because a
// rebuild makes the stored ref stale.
bool Navigation::Queries::nearestGoal(uint32_t generation, Vec3 p, dtPolyRef& ref, Vec3& onMesh) {
  if (lastGoal_.generation != generation || lastGoal_.asked != p) {
    if (!nearest(p, kGoalExtents, lastGoal_.ref, lastGoal_.onMesh)) lastGoal_.ref = 0;
    lastGoal_.generation = generation;
    lastGoal_.asked = p;
  }
  ref = lastGoal_.ref;
  onMesh = lastGoal_.onMesh;
  return ref != 0;
}

bool Navigation::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool& partial) {
  corners.clear();
  partial = false;
  if (!ensureMesh()) return false;
  Queries& q = *queries_;
  dtPolyRef startRef = 0, goalRef = 0;
  Vec3 start, goal;
  if (!q.nearest(from, kGoalExtents, startRef, start) || !q.nearest(to, kGoalExtents, goalRef, goal))
    return false;
  dtPolyRef* polys = q.pathScratch.data();
  int count = 0;
  if (dtStatusFailed(q.query->findPath(startRef, goalRef, &start.x, &goal.x, &q.filter, polys, &count,
                                       static_cast<int>(q.pathScratch.size()))) ||
      count == 0)
    return false;
  float end[3] = {goal.x, goal.y, goal.z};
  // The corridor ends in another polygon when the goal cannot be reached or the search ran out of
  // room. The path then ends at that last polygon's point closest to the goal.
  partial = polys[count - 1] != goalRef;
  if (partial) q.query->closestPointOnPoly(polys[count - 1], &goal.x, end, nullptr);
  // The corners go through the caller's buffer, kept at kMaxCorners points.
  constexpr int kMaxCorners = 256;
  if (corners.capacity() < kMaxCorners) corners.reserve(kMaxCorners);
  // Detour writes three floats per corner straight into the vector, so it needs its full length
  // first. With n = 3 it shrinks to 3 corners afterwards and keeps its capacity for the next call.
  corners.resize(kMaxCorners);
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  int n = 0;
  if (dtStatusFailed(q.query->findStraightPath(&start.x, end, polys, count, &corners[0].x, nullptr, nullptr,
                                               &n, kMaxCorners))) {
    corners.clear();
    return false;
  }
  corners.resize(static_cast<size_t>(n));
  return n > 0;
}

void Navigation::addAgent(NavMeshAgent& agent) { agents_.push_back(&agent); }

// Must run before the agent dies, or a queue would keep a dangling pointer. The two flags mirror
// queue membership and spare the scan when the agent is not waiting.
void Navigation::removeAgent(NavMeshAgent& agent) {
  std::erase(agents_, &agent);
  if (agent.inUrgent_) std::erase(urgent_, &agent);
  if (agent.inRefresh_) std::erase(refresh_, &agent);
  agent.inUrgent_ = agent.inRefresh_ = false;
}

void Navigation::requestSearch(NavMeshAgent& agent, bool urgent) {
  bool& queued = urgent ? agent.inUrgent_ : agent.inRefresh_;
  if (queued) return;
  queued = true;
  (urgent ? urgent_ : refresh_).push_back(&agent);
}

void Navigation::serveSearches() {
  int budget = searchesPerFrame;
  // Agents without a path come first; improving paths that work waits for spare budget.
  auto serve = [&](std::vector<NavMeshAgent*>& queue, bool urgent) {
    // Counts entries taken off the queue, including unwanted ones, which cost no budget. With a
    // budget of 32 and 40 wanted urgent agents, 32 are served, 8 stay in order for the next frame
    // and the refresh queue gets nothing.
    size_t done = 0;
    for (; done < queue.size() && budget > 0; ++done) {
      NavMeshAgent& a = *queue[done];
      (urgent ? a.inUrgent_ : a.inRefresh_) = false;
      // The frame test skips an agent whose urgent search was already served this frame.
      const bool wanted =
          urgent ? a.state_ == NavMeshAgent::State::Pending
                 : a.state_ == NavMeshAgent::State::Ready && a.searchedFrame_ != world_.time().frameCount;
      if (!wanted) continue;  // reset or searched since it was queued
      a.search();
      --budget;
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(done));
  };
  serve(urgent_, true);
  serve(refresh_, false);
}

void Navigation::frameUpdate(float dt) {
  // With no agents the mesh is not even built.
  if (agents_.empty() || !ensureMesh()) return;
  serveSearches();
  if (dt <= 0) return;  // paused: nothing moves
  // A step must not add or remove agents, as that would invalidate this loop.
  for (NavMeshAgent* a : agents_) a->step(dt);
}

}  // namespace sd
