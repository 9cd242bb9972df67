#pragma once
// The visible part of a Filled image, in the image's unit square (u right, v up, 0..1).
// Horizontal and vertical fills are a rectangle; radial fills are a fan around their centre
// sweeping clockwise from the origin's side, exact at the square's corners.
#include <array>

#include "platform/math/vec.hpp"
#include "platform/ui/draw_item.hpp"

namespace sd {

struct FillPolygon {
  // A rectangle has 4 points; a fan has its centre first, then its rim in sweep order.
  std::array<Vec2, 8> points;
  int count = 0;
  bool fan = false;
};

FillPolygon fillPolygon(FillMethod method, int origin, float amount);

}  // namespace sd
