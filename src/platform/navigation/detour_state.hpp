#pragma once
// The Detour state behind the navigation service and its agents. Only the navigation folder
// includes this header (the layering test holds every other folder to navigation.hpp and
// nav_mesh_agent.hpp), so game code that walks agents never sees a Detour type.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/navigation.hpp"

namespace sd {

struct Navigation::Queries {
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query{dtAllocNavMeshQuery()};
  dtQueryFilter filter;
  std::vector<dtPolyRef> pathScratch;  // the polygons of the one full search under way

  // The polygon and point of the mesh nearest to `p` within the box of `halfExtents`.
  bool nearest(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& onMesh) const;
  // The same for a destination; remembers the last answer for the mesh of `generation`, since a
  // crowd chasing one target asks for the same point many times a frame.
  bool nearestGoal(uint32_t generation, Vec3 p, dtPolyRef& ref, Vec3& onMesh);

 private:
  struct GoalSample {
    uint32_t generation = 0;
    Vec3 asked, onMesh;
    dtPolyRef ref = 0;
  } lastGoal_;
};

struct NavMeshAgent::Path {
  dtPathCorridor corridor;
  dtPolyRef goalRef = 0;  // the polygon of the agent's goal
};

}  // namespace sd
