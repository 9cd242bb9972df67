#pragma once
// An axis-aligned rectangle: screen pixels, viewport fractions or canvas units, as the owner
// says. (x, y) is the corner with the smallest coordinates.
#include "platform/core/reflect.hpp"
#include "platform/math/vec.hpp"

namespace sd {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side only, so two rectangles that share an edge never both hold a point.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  constexpr Rect intersect(const Rect& o) const {
    const float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    const float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{x0, y0, 0, 0};
  }
  // The same rectangle with the y axis turned over inside a space `spaceHeight` tall
  // (bottom-left origin to top-left origin and back).
  constexpr Rect flippedY(float spaceHeight) const { return {x, spaceHeight - y - height, width, height}; }
};

// Written as [x, y, width, height].
template <>
struct Codec<Rect> {
  static bool read(const Json& j, Rect& r, ReadContext&) {
    std::array<float, 4> a;
    if (!detail::readFloats(j, a)) return false;
    r = {a[0], a[1], a[2], a[3]};
    return true;
  }
  static void write(const Rect& r, Json& out, WriteContext&) { out = {r.x, r.y, r.width, r.height}; }
};

}  // namespace sd
