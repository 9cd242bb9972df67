#include "app/window/fill_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace sd {
namespace {

struct Sweep {
  Vec2 centre;
  float startDegrees;  // direction of the first edge of the fill
  float totalDegrees;  // a full fill
};

// Origins as the scene data numbers them. Radial 360: 0 bottom, 1 right, 2 top, 3 left.
// Radial 180 turns about the middle of a side (0 bottom, 1 left, 2 top, 3 right) and radial
// 90 about a corner (0 bottom left, 1 top left, 2 top right, 3 bottom right).
Sweep sweepOf(FillMethod method, int origin) {
  const int o = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::Radial180: {
      const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      return {centres[o], 180.0f - 90.0f * static_cast<float>(o), 180};
    }
    case FillMethod::Radial90: {
      const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      return {centres[o], 90.0f - 90.0f * static_cast<float>(o), 90};
    }
    default:
      return {{0.5f, 0.5f}, -90.0f + 90.0f * static_cast<float>(o), 360};
  }
}

// Where the ray from `c` at `degrees` leaves the unit square.
Vec2 rim(Vec2 c, float degrees) {
  const float a = degrees * kDeg2Rad;
  const Vec2 d{std::cos(a), std::sin(a)};
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  const Vec2 p = c + d * t;
  return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

}  // namespace

FillPolygon fillPolygon(FillMethod method, int origin, float amount) {
  FillPolygon out;
  const float f = std::clamp(amount, 0.0f, 1.0f);
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    // Origin 0 fills from the left (bottom), 1 from the right (top).
    const bool fromFar = (origin % 2) == 1;
    const float lo = fromFar ? 1 - f : 0, hi = fromFar ? 1 : f;
    if (method == FillMethod::Horizontal)
      out.points = {Vec2{lo, 0}, Vec2{hi, 0}, Vec2{hi, 1}, Vec2{lo, 1}};
    else
      out.points = {Vec2{0, lo}, Vec2{1, lo}, Vec2{1, hi}, Vec2{0, hi}};
    out.count = 4;
    return out;
  }
  const Sweep s = sweepOf(method, origin);
  const float end = s.startDegrees - f * s.totalDegrees;  // clockwise: the angle falls
  out.fan = true;
  out.points[0] = s.centre;
  out.points[1] = rim(s.centre, s.startDegrees);
  out.count = 2;
  // Corners crossed by the sweep keep the rim on the square's edges.
  const Vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  float corner[4];
  int cornerCount = 0;
  for (const Vec2 c : corners) {
    const Vec2 d = c - s.centre;
    if (d.length() < 1e-6f) continue;  // the centre itself (radial 90)
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    while (a > s.startDegrees) a -= 360;  // the first time the sweep meets it
    if (!(a > end && a < s.startDegrees)) continue;
    int i = cornerCount++;  // kept in sweep order: falling angles
    for (; i > 0 && corner[i - 1] < a; --i) corner[i] = corner[i - 1];
    corner[i] = a;
  }
  for (int i = 0; i < cornerCount; ++i)
    out.points[static_cast<size_t>(out.count++)] = rim(s.centre, corner[i]);
  out.points[static_cast<size_t>(out.count++)] = rim(s.centre, end);
  return out;
}

}  // namespace sd
