#pragma once
// A world with the navigation service and a few solid boxes, stepped at 60 frames a second.
#include <functional>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/navigation.hpp"

namespace sd::test {

constexpr float kDt = 1.0f / 60.0f;

inline NavBox box(Vec3 center, Vec3 halfExtents, float yawDegrees = 0) {
  return NavBox{center, Quat::euler(0, yawDegrees, 0), halfExtents};
}
// A 24 x 24 m floor whose top is at height zero.
inline NavBox floorBox() { return box({0, -0.5f, 0}, {12, 0.5f, 12}); }

// True when the ground point `p` lies inside the footprint of `b`.
inline bool insideFootprint(const NavBox& b, Vec3 p) {
  const Vec3 local = b.rotation.inverse() * (p - b.center);
  return std::abs(local.x) < b.halfExtents.x && std::abs(local.z) < b.halfExtents.z;
}

inline float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct NavWorld {
  World world;
  Navigation& nav = world.addSystem<Navigation>(world);

  explicit NavWorld(std::vector<NavBox> boxes) { nav.setGeometry(std::move(boxes)); }

  NavMeshAgent& agent(Vec3 at, const char* name = "Walker") {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavMeshAgent>();
  }
  // Steps up to `frames` frames, calling `each` after every one; stops early when it says so.
  int run(
      int frames, const std::function<bool()>& each = [] { return true; }) {
    for (int i = 1; i <= frames; ++i) {
      world.step(kDt);
      if (!each()) return i;
    }
    return frames;
  }
};

}  // namespace sd::test
