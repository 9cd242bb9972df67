/*
 * Checks the shape fillPolygon returns for a partly filled unit square by two separate measures:
 * how much it covers and which sample points lie in it. The area alone would accept the right
 * amount on the wrong side, and the points alone would accept a wrong amount. Both helpers branch
 * on the polygon's fan flag, reading it either as an outline or as triangles sharing points[0].
 */
#include "app/window/fill_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sd {
namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Area of the polygon (a rectangle, or the fan's triangles around its centre).
float area(const FillPolygon& p) {
  float a = 0;
  if (!p.fan) {
    // Shoelace sum: the modulo joins the last corner to the first, and the sign is dropped only
    // after summing, so either winding gives the same area.
    for (int i = 0; i < p.count; ++i)
      a += cross2(p.points[static_cast<size_t>(i)], p.points[static_cast<size_t>((i + 1) % p.count)]);
    return std::fabs(a) / 2;
  }
  for (int i = 1; i + 1 < p.count; ++i)
    a += std::fabs(cross2(p.points[static_cast<size_t>(i)] - p.points[0],
                          p.points[static_cast<size_t>(i + 1)] - p.points[0]));
  return a / 2;
}

bool inTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross2(b - a, q - a), d2 = cross2(c - b, q - b), d3 = cross2(a - c, q - c);
  // Points on an edge give a zero and count as inside, whichever way the triangle winds, so
  // samples should keep clear of boundaries.
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

bool covers(const FillPolygon& p, Vec2 q) {
  if (!p.fan)
    return inTriangle(q, p.points[0], p.points[1], p.points[2]) ||
           inTriangle(q, p.points[0], p.points[2], p.points[3]);
  for (int i = 1; i + 1 < p.count; ++i)
    if (inTriangle(q, p.points[0], p.points[static_cast<size_t>(i)], p.points[static_cast<size_t>(i + 1)]))
      return true;
  return false;
}

// What a quarter, a half or a whole fill shows, by method and origin. Radial fills sweep
// clockwise on screen (u right, v up).
TEST(FillGeometry, FilledPartByMethodAndOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float area;
    Vec2 inside, outside;
  };
  // The three-quarter case sweeps from the bottom through bottom left, top left and top right, so
  // (0.8, 0.2) stays empty. A whole fill leaves no empty spot in the square, hence the outside
  // point (2, 2).
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
      {FillMethod::Horizontal, 1, 0.25f, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
      {FillMethod::Vertical, 0, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
      {FillMethod::Vertical, 1, 0.5f, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
      // From the bottom, clockwise: the bottom-left quarter first.
      {FillMethod::Radial360, 0, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
      {FillMethod::Radial360, 2, 0.25f, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
      {FillMethod::Radial360, 1, 0.5f, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {FillMethod::Radial360, 0, 0.75f, 0.75f, {0.9f, 0.9f}, {0.8f, 0.2f}},
      {FillMethod::Radial360, 3, 1.0f, 1.0f, {0.99f, 0.01f}, {2, 2}},
      {FillMethod::Radial180, 0, 0.5f, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {FillMethod::Radial90, 0, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {FillMethod::Radial90, 2, 1.0f, 1.0f, {0.1f, 0.1f}, {2, 2}},
  };
  for (const Case& c : cases) {
    const FillPolygon p = fillPolygon(c.method, c.origin, c.amount);
    const std::string what = std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin) +
                             "/" + std::to_string(c.amount);
    EXPECT_NEAR(area(p), c.area, 1e-4f) << what;
    EXPECT_TRUE(covers(p, c.inside)) << what;
    EXPECT_FALSE(covers(p, c.outside)) << what;
  }
  EXPECT_NEAR(area(fillPolygon(FillMethod::Radial360, 0, 0)), 0, 1e-6f);
}

}  // namespace
}  // namespace sd
