#pragma once
#include "platform/math/vec.hpp"

namespace sd {

// A half line; `direction` has unit length.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  constexpr Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace sd
