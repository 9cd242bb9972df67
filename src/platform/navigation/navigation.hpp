#pragma once
// The navigation service: one walkable mesh over the static geometry of the loaded scenes, the
// path searches of the agents, and their movement once per frame.
//
// The mesh is built lazily, on the first agent query after a scene was loaded or unloaded, and
// only when the geometry actually changed. Path searches are queued and served in the frame
// update within a budget, so a crowd that re-plans at once spreads over a few frames (its agents
// report pathPending meanwhile) instead of stalling one.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/signal.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/navigation/nav_mesh_builder.hpp"

namespace sd {

class World;
class NavMeshAgent;

class Navigation final : public Subsystem {
 public:
  explicit Navigation(World& world, NavMeshSettings settings = {});
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // The mesh is built from these boxes instead of the loaded scenes' colliders from now on
  // (tools and tests).
  void setGeometry(std::vector<NavBox> boxes);
  // Builds the mesh when the geometry changed since the last build; false when nothing is
  // walkable.
  bool ensureMesh();
  // Meshes are kept in this folder, keyed by the geometry and settings they come from, and read
  // back instead of built when the same geometry comes again. Empty (the default): no cache.
  void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
  // Whether the current mesh was read from the cache rather than built.
  bool meshFromCache() const { return fromCache_; }

  // The shortest way on the mesh from the mesh point nearest `from` to the one nearest `to`, as
  // the corners of a straight path (the first is `from`'s point on the mesh) written into
  // `corners`, whose capacity is kept: a caller that asks again and again allocates nothing.
  // False, with `corners` empty, when an end is off the mesh or there is no mesh. A goal that
  // cannot be reached gives the path to the nearest point that can, with `partial` set.
  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool& partial);

  // Full path searches served per frame; the rest wait for the next frames.
  int searchesPerFrame = 32;

  void frameUpdate(float dt) override;
  void sceneUnloading(Scene& scene) override;

 private:
  friend class NavMeshAgent;
  struct Queries;  // the Detour query state, in detour_state.hpp
  // Moves on with every rebuild, so agents know their polygon ids went stale; zero means none.
  uint32_t generation() const { return generation_; }
  Queries& queries() { return *queries_; }
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  // An agent without a usable path waits in `urgent`; one that follows a path that could be
  // better (its target was dragged along, or the path was cut at its length) in `refresh`.
  void requestSearch(NavMeshAgent& agent, bool urgent);
  void serveSearches();

  World& world_;
  NavMeshSettings settings_;
  std::optional<std::vector<NavBox>> fixedGeometry_;
  std::vector<NavBox> builtFrom_;
  bool dirty_ = true;
  ScopedConnection sceneLoaded_;  // marks the mesh dirty
  bool built_ = false;
  bool fromCache_ = false;
  std::filesystem::path cacheFolder_;
  uint32_t generation_ = 0;
  NavMeshPtr mesh_;
  std::unique_ptr<Queries> queries_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> urgent_, refresh_;
};

}  // namespace sd
