#pragma once
// The streets as a driver reads them: the city's junctions (the "Junction..." objects under
// "Streets") joined by the road segments between them ("Road..."). The bot drives along these
// rather than along the walkable mesh, which also crosses squares, parks and pavements.
#include <vector>

#include "platform/math/vec.hpp"

namespace sd {

class World;

class RoadNetwork {
 public:
  // Reads the streets of the loaded scenes; empty when there are none.
  void build(const World& world);
  bool empty() const { return nodes_.empty(); }
  // A way from `from` (heading `forward`) to `to`: onto the nearest street ahead, junction to
  // junction, then along the street nearest the goal and to the goal itself. The points are
  // kept `keepRight` metres right of the street's middle, on the side traffic keeps to. Writes
  // into `out` (cleared, capacity kept).
  void route(Vec3 from, Vec3 forward, Vec3 to, float keepRight, std::vector<Vec3>& out);

 private:
  struct Edge {
    int a, b;
  };
  // The street segment nearest `p`: its two junctions and the point on it.
  bool nearestEdge(Vec3 p, int& a, int& b, Vec3& onEdge) const;
  void shortest(int from);

  std::vector<Vec3> nodes_;
  std::vector<std::vector<int>> links_;  // by node
  std::vector<Edge> edges_;
  std::vector<float> cost_;  // scratch of the search, by node
  std::vector<int> back_;
  std::vector<char> done_;
  std::vector<Vec3> middle_;  // scratch: the route along the middle of the streets
};

}  // namespace sd
