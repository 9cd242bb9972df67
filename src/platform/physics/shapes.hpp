#pragma once
// Collider shapes placed in the world, and the exact tests the queries, triggers and character
// controllers run on them. Every shape is a core (a point, a segment or a solid box) grown by
// a radius: a sphere is a point with a radius, a capsule a segment with a radius, a box a box
// with none. Distances between shapes are distances between cores minus both radii.
#include <cstdint>

#include "platform/math/quat.hpp"

namespace sd {

enum class ShapeKind : uint8_t { Sphere, Capsule, Box };

struct Aabb {
  Vec3 min, max;
  bool contains(const Aabb& o) const {
    return o.min.x >= min.x && o.min.y >= min.y && o.min.z >= min.z && o.max.x <= max.x && o.max.y <= max.y &&
           o.max.z <= max.z;
  }
  bool overlaps(const Aabb& o) const {
    return o.min.x <= max.x && o.max.x >= min.x && o.min.y <= max.y && o.max.y >= min.y && o.min.z <= max.z &&
           o.max.z >= min.z;
  }
};

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;
  // Capsule: the core segment runs center ± axis[0] * halfLength. Box: its three unit axes.
  Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  Vec3 halfExtents;      // box
  float radius = 0;      // sphere, capsule
  float halfLength = 0;  // capsule

  // Radius of a sphere around `center` that holds the whole shape.
  float boundRadius() const;
  Aabb bounds() const;
  Vec3 segmentStart() const { return center - axis[0] * halfLength; }
  Vec3 segmentEnd() const { return center + axis[0] * halfLength; }
};

// The shape overlaps (touches or intersects) the sphere.
bool overlapsSphere(const WorldShape& s, Vec3 c, float r);
// The two shapes overlap.
bool overlap(const WorldShape& a, const WorldShape& b);
// The point of the shape (surface or inside) nearest to p; p itself when p is inside.
Vec3 closestPoint(const WorldShape& s, Vec3 p);

// Closest points between the segment [p0, p1] and the core of a shape.
struct CoreContact {
  float distance = 0;  // between the segment and the core (0 when they intersect)
  Vec3 onSegment, onCore;
  bool onFace = false;  // onCore lies inside a flat face of a box, not on an edge or corner
};
CoreContact segmentToCore(const WorldShape& s, Vec3 p0, Vec3 p1);

// A box's way out for a point inside it: the face nearest to p, as its outward normal and the
// distance to it.
void boxExit(const WorldShape& box, Vec3 p, Vec3& normal, float& depth);

// First entry of the ray origin + t * dir (dir of unit length) into the shape for t in
// [0, maxDistance]. A ray that starts inside the shape does not hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal);

}  // namespace sd
