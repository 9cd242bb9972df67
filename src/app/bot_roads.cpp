/*
 * Turns the scene's street objects into a graph of junctions and finds driving routes through it.
 * The build step fills the junctions, their links and the edge list, and sizes the search arrays
 * to match. A route request snaps both ends to their nearest edges, searches from either end of
 * the starting street, then shifts the chosen junctions to the right. Without any edges the route
 * is just the straight line. The search arrays are shared members, so each search overwrites the
 * one before.
 */
#include "app/bot_roads.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/world.hpp"

namespace sd {
namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Projects on the ground plane only; the height is interpolated from the same t. Clamping keeps
// the point between the ends, and a zero-length segment yields a.
Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + dx * t, a.y + (b.y - a.y) * t, a.z + dz * t};
}

// The right of travelling from a to b, on the ground.
Vec3 rightOf(Vec3 a, Vec3 b) {
  // Travelling along +z (dx 0, dz 1) gives +x. Coinciding points give a zero vector instead of a
  // division by zero.
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len = std::hypot(dx, dz);
  return len > 0 ? Vec3{dz / len, 0, -dx / len} : Vec3{};
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

void RoadNetwork::build(const World& world) {
  nodes_.clear();
  links_.clear();
  edges_.clear();
  const GameObject* streets = world.find("Streets");
  if (!streets) return;
  std::vector<Vec3> roads;
  for (const Transform* c : streets->transform().children()) {
    const GameObject& o = c->gameObject();
    if (startsWith(o.name, "Junction")) nodes_.push_back(o.transform().position());
    if (startsWith(o.name, "Road")) roads.push_back(o.transform().position());
  }
  links_.resize(nodes_.size());
  // A road segment joins the two junctions it lies halfway between.
  for (const Vec3& r : roads) {
    // Keeps the two nearest junctions in one pass: a new nearest pushes the old one down to
    // second.
    int best = -1, second = -1;
    float bd = std::numeric_limits<float>::max(), sd2 = bd;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
      const float d = flat(r, nodes_[static_cast<size_t>(i)]);
      if (d < bd) {
        second = best;
        sd2 = bd;
        best = i;
        bd = d;
      } else if (d < sd2) {
        second = i;
        sd2 = d;
      }
    }
    // Distances of 10 and 11 make a link, 10 and 13 do not. With fewer than two junctions, second
    // stays -1 and the segment is dropped.
    if (best < 0 || second < 0 || std::fabs(bd - sd2) > 2.0f) continue;
    edges_.push_back({best, second});
    links_[static_cast<size_t>(best)].push_back(second);
    links_[static_cast<size_t>(second)].push_back(best);
  }
  cost_.resize(nodes_.size());
  back_.resize(nodes_.size());
  done_.resize(nodes_.size());
  middle_.reserve(nodes_.size() + 4);
}

bool RoadNetwork::nearestEdge(Vec3 p, int& a, int& b, Vec3& onEdge) const {
  float best = std::numeric_limits<float>::max();
  for (const Edge& e : edges_) {
    const Vec3 q = closestOnSegment(p, nodes_[static_cast<size_t>(e.a)], nodes_[static_cast<size_t>(e.b)]);
    const float d = flat(p, q);
    if (d < best) {
      best = d;
      a = e.a;
      b = e.b;
      onEdge = q;
    }
  }
  // False only without edges, and then the outputs are left untouched.
  return best < std::numeric_limits<float>::max();
}

void RoadNetwork::shortest(int from) {
  // A few dozen junctions: a plain Dijkstra over the scratch arrays.
  std::fill(cost_.begin(), cost_.end(), std::numeric_limits<float>::max());
  std::fill(back_.begin(), back_.end(), -1);
  std::fill(done_.begin(), done_.end(), 0);
  cost_[static_cast<size_t>(from)] = 0;
  for (;;) {
    int u = -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (!done_[i] && cost_[i] < std::numeric_limits<float>::max() &&
          (u < 0 || cost_[i] < cost_[static_cast<size_t>(u)]))
        u = static_cast<int>(i);
    // No reachable junction is left open. Unreachable ones keep the maximum cost and a back_ of
    // -1.
    if (u < 0) return;
    done_[static_cast<size_t>(u)] = true;
    for (int v : links_[static_cast<size_t>(u)]) {
      const float c = cost_[static_cast<size_t>(u)] +
                      flat(nodes_[static_cast<size_t>(u)], nodes_[static_cast<size_t>(v)]);
      if (c < cost_[static_cast<size_t>(v)]) {
        cost_[static_cast<size_t>(v)] = c;
        back_[static_cast<size_t>(v)] = u;
      }
    }
  }
}

void RoadNetwork::route(Vec3 from, Vec3 forward, Vec3 to, float keepRight, std::vector<Vec3>& out) {
  out.clear();
  int sa = 0, sb = 0, ga = 0, gb = 0;
  Vec3 onStart, onGoal;
  if (empty() || !nearestEdge(from, sa, sb, onStart) || !nearestEdge(to, ga, gb, onGoal)) {
    out.push_back(from);
    out.push_back(to);
    return;
  }
  middle_.clear();
  middle_.push_back(from);
  // The same street may be stored with its junctions in either order.
  const bool sameStreet = (sa == ga && sb == gb) || (sa == gb && sb == ga);
  if (!sameStreet) {
    // Leave by the junction ahead unless turning round costs less than the way round.
    float best = std::numeric_limits<float>::max();
    int bestStart = sa, bestEnd = ga;
    for (int s : {sa, sb}) {
      shortest(s);
      const Vec3 js = nodes_[static_cast<size_t>(s)];
      const float ahead = (js.x - from.x) * forward.x + (js.z - from.z) * forward.z;
      // Only the sign of the dot product counts. A junction 20 m behind is charged 80 m, so it
      // wins only if the way ahead is longer than that.
      const float turn = ahead < 0 ? 60.0f : 0.0f;
      for (int g : {ga, gb}) {
        const float c = cost_[static_cast<size_t>(g)];
        if (c == std::numeric_limits<float>::max()) continue;
        const float total = flat(from, js) + turn + c + flat(nodes_[static_cast<size_t>(g)], onGoal);
        if (total < best) {
          best = total;
          bestStart = s;
          bestEnd = g;
        }
      }
    }
    // The loop's last search was from sb, so back_ must be rebuilt for the chosen start.
    shortest(bestStart);
    const size_t first = middle_.size();
    // Follows back_ from the goal end to the start, whose entry is -1, hence the reversal after
    // it.
    for (int n = bestEnd; n >= 0; n = back_[static_cast<size_t>(n)])
      middle_.push_back(nodes_[static_cast<size_t>(n)]);
    std::reverse(middle_.begin() + static_cast<std::ptrdiff_t>(first), middle_.end());
  }
  // This point only sets the direction out of the last junction; the output ends at the goal
  // itself.
  middle_.push_back(onGoal);
  // Right of the middle: each inner point moves along the sum of its two segments' rights.
  out.push_back(from);
  for (size_t i = 1; i + 1 < middle_.size(); ++i) {
    Vec3 r = rightOf(middle_[i - 1], middle_[i]) + rightOf(middle_[i], middle_[i + 1]);
    const float len = std::hypot(r.x, r.z);
    // With keepRight 3, a straight run (len 2) shifts by 3 and a right-angle bend (len 1.41) by
    // about 4.24, which keeps both streets' offset at 3. Sharper bends are capped at 6, and a full
    // reversal stays practically in the middle.
    if (len > 0.01f) r = r * (keepRight * 2.0f / len / std::max(1.0f, len));
    out.push_back(middle_[i] + r);
  }
  out.push_back(to);
}

}  // namespace sd
