#pragma once
// Guards for numbers that content can send anywhere: a wild speed, a zero-sized cell or a place
// at the end of the float range reaches counts, indices and positions through plain arithmetic.
#include <cmath>

#include "platform/math/vec.hpp"

namespace sd {

// A float truncated to a whole number in [lo, hi]: beyond either end (infinities included) it
// lands on that end, NaN on lo. A plain cast of a float outside int's range is undefined.
constexpr int clampToInt(float f, int lo, int hi) {
  if (!(f > static_cast<float>(lo))) return lo;
  if (!(f < static_cast<float>(hi))) return hi;
  return static_cast<int>(f);
}

inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace sd
