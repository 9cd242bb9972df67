#include "platform/render/frustum.hpp"

namespace sd {

Frustum::Frustum(const Mat4& m) {
  // A point is inside when -w <= x, y, z <= w in clip space: each bound is the sum or the
  // difference of the last row and one of the others (Gribb and Hartmann).
  auto row = [&](int r) { return Vec4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    const Vec4 a = row(axis);
    for (int side = 0; side < 2; ++side) {
      const float s = side == 0 ? 1.0f : -1.0f;
      const Vec3 n{w.x + s * a.x, w.y + s * a.y, w.z + s * a.z};
      const float d = w.w + s * a.w;
      const float len = n.length();
      Plane& p = planes_[static_cast<size_t>(axis * 2 + side)];
      p.normal = len > 0 ? n / len : Vec3{};
      p.offset = len > 0 ? d / len : 0;
    }
  }
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
  for (const Plane& p : planes_)
    if (dot(p.normal, c) + p.offset < -radius) return false;
  return true;
}

}  // namespace sd
