#pragma once
// The six planes of a camera's view volume, for culling bounding spheres.
#include <array>

#include "platform/math/mat4.hpp"

namespace sd {

class Frustum {
 public:
  // From a world-to-clip matrix (projection * view) in OpenGL's clip convention.
  explicit Frustum(const Mat4& viewProjection);
  // False only when the sphere is wholly outside one of the planes; a sphere near a corner
  // may pass though it is outside, which costs a draw and nothing else.
  bool intersectsSphere(Vec3 centre, float radius) const;

 private:
  struct Plane {
    Vec3 normal;  // unit, pointing into the volume
    float offset = 0;
  };
  std::array<Plane, 6> planes_;
};

}  // namespace sd
