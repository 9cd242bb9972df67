/*
 * Paints named pictures pixel by pixel from formulas in u and v. makeProceduralTexture looks the
 * name up in the table entries builds, and paint then calls that entry's painter once per pixel
 * and stores the result as bytes. The painters share the noise, asphalt and facade helpers, whose
 * variation comes from hash, so there is no state to seed or reset. Colours may run above 1 on the
 * way, because paint clamps them at the end.
 */
#include "platform/render/procedural_textures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace sd {
namespace {

// Gives a value from 0 up to but not including 1: the low 24 bits are divided by 2^24, which a
// float holds exactly. Unsigned arithmetic lets the products wrap, and negative inputs are fine.
float hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// Smooth value noise with `cells` cells across, wrapping so the picture tiles.
float noise(float u, float v, int cells, int seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) {
    // The double modulo brings negative indices into range too. With 16 cells, u = 0.99 lies in
    // cell 15, whose right neighbour 16 wraps to 0, the value the next repeat starts with.
    return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  // Smoothstep weights are flat at both ends of a cell, so the cell borders do not show as
  // creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
bool inside(float v, float lo, float hi) { return v >= lo && v < hi; }

using Painter = std::function<Color(float u, float v)>;

// Samples pixel centres, so u and v stay strictly between 0 and 1; facade relies on this to keep
// its bay index below the number of bays. Row 0 is the bottom.
void paint(ProceduralTexture& t, int w, int h, const Painter& p) {
  t.width = w;
  t.height = h;
  t.rgba.resize(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = p((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      uint8_t* px = &t.rgba[static_cast<size_t>((y * w + x) * 4)];
      // Clamping comes before the cast, as a float outside the byte's range has no defined
      // conversion; adding 0.5 rounds to nearest.
      px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
      px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
      px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
      px[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
}

// One storey of a facade, `bays` windows across. Within a storey, from the bottom: a light
// ledge (so the picture's up is plain to see), wall, the window, wall.
struct Facade {
  int bays;
  float winLeft, winRight, winBottom, winTop;  // within a bay and a storey, 0 to 1
  Color wall, ledge, frame, glass;
  int seed;
  bool bricks = false;
};

// The tests run from the most specific to the least: ledge, frame, glass, and the wall shade
// worked out first is what remains.
Color facade(const Facade& f, float u, float v) {
  const float bu = u * static_cast<float>(f.bays);
  const int bay = static_cast<int>(bu);
  const float x = bu - static_cast<float>(bay);
  Color wall = f.wall;
  if (f.bricks) {
    // There are 24 courses to a storey and 8 bricks to a bay, with odd courses shifted by half a
    // brick. The first 12% of a course's height and 6% of a brick's length are mortar.
    const float row = v * 24;
    const int r = static_cast<int>(row);
    const float shift = (r % 2) ? 0.5f : 0.0f;
    const float col = u * static_cast<float>(f.bays) * 8 + shift;
    const bool mortar = row - static_cast<float>(r) < 0.12f || col - std::floor(col) < 0.06f;
    wall = mortar ? scaled(f.wall, 1.15f)
                  : scaled(f.wall, 0.9f + 0.15f * hash(static_cast<int>(col), r, f.seed));
  } else {
    wall = scaled(wall, 0.96f + 0.06f * noise(u, v, 16, f.seed));
  }
  if (v < 0.07f) return f.ledge;
  // Widths are fractions of a bay and of a storey. On a 7 m picture with two bays and a 3.5 m
  // storey, the sides are 0.03 * 3.5 = 0.105 m and the top and bottom 0.14 m.
  const float fw = 0.03f, fh = 0.04f;  // frame widths
  // The outer rectangle is the window grown by the frame; a point in it but outside the window
  // itself is frame.
  if (inside(x, f.winLeft - fw, f.winRight + fw) && inside(v, f.winBottom - fh, f.winTop + fh)) {
    if (!inside(x, f.winLeft, f.winRight) || !inside(v, f.winBottom, f.winTop)) return f.frame;
    // Sky reflected in the glass: lighter towards the top, with a lit pane here and there.
    const float up = (v - f.winBottom) / (f.winTop - f.winBottom);
    Color g = mix(f.glass, scaled(f.glass, 1.6f), up * 0.6f);
    // The hash depends on the bay and the seed alone, so a whole window is lit or not, and every
    // repeat of the picture lights the same ones.
    if (hash(bay, 0, f.seed) > 0.8f) g = mix(g, Color{1.0f, 0.92f, 0.7f}, 0.45f);
    const float mid = (f.winLeft + f.winRight) / 2;
    if (std::fabs(x - mid) < 0.012f) return f.frame;  // the window's middle bar
    return g;
  }
  return wall;
}

const Color kAsphalt{0.30f, 0.30f, 0.32f}, kLine{0.93f, 0.93f, 0.9f}, kYellow{0.95f, 0.8f, 0.2f};

// The two noise weights add up to 1, so n stays within 0 to 1 and the brightness within 0.85 to
// 1.15 of the base. The second layer is four times finer.
Color asphalt(float u, float v, int cells) {
  const float n = noise(u, v, cells, 7) * 0.6f + noise(u, v, cells * 4, 8) * 0.4f;
  return scaled(kAsphalt, 0.85f + 0.3f * n);
}

// The name views a string literal, so it stays valid after the table holding the entry is gone.
struct Entry {
  std::string_view name;
  int width, height;
  Vec2 tile;
  bool sidesOnly;
  Painter paint;
};

// Built when asked: the table is read once per picture the renderer loads.
std::vector<Entry> entries() {
  std::vector<Entry> v;
  {
    const Color white{1, 1, 1}, glass{0.22f, 0.3f, 0.4f}, frame{0.25f, 0.25f, 0.27f};
    const Facade office{2, 0.16f, 0.84f, 0.3f, 0.86f, {0.86f, 0.86f, 0.86f}, white, frame, glass, 11};
    const Facade tower{2,
                       0.04f,
                       0.96f,
                       0.14f,
                       0.95f,
                       {0.8f, 0.8f, 0.82f},
                       {0.95f, 0.95f, 0.95f},
                       {0.35f, 0.36f, 0.4f},
                       {0.4f, 0.55f, 0.7f},
                       12};
    const Facade house{1,     0.3f, 0.7f, 0.34f, 0.8f, {0.92f, 0.92f, 0.9f}, white, {0.45f, 0.3f, 0.2f},
                       glass, 13};
    const Facade brick{2,     0.2f, 0.8f, 0.3f, 0.84f, {0.78f, 0.78f, 0.78f}, white, {0.9f, 0.9f, 0.88f},
                       glass, 14,   true};
    const Facade shop{2, 0.08f, 0.92f, 0.22f, 0.88f, {0.9f, 0.9f, 0.88f}, white, frame, {0.3f, 0.38f, 0.45f},
                      15};
    // The facade painters capture by value: each keeps its own Facade, as the locals end with this
    // block while the painters are called later.
    v.push_back(
        {"facade_office", 256, 128, {7, 3.5f}, true, [=](float x, float y) { return facade(office, x, y); }});
    v.push_back(
        {"facade_glass", 256, 128, {7, 3.5f}, true, [=](float x, float y) { return facade(tower, x, y); }});
    v.push_back(
        {"facade_house", 128, 128, {4, 3.5f}, true, [=](float x, float y) { return facade(house, x, y); }});
    v.push_back(
        {"facade_brick", 256, 128, {7, 3.5f}, true, [=](float x, float y) { return facade(brick, x, y); }});
    v.push_back(
        {"facade_shop", 256, 128, {7, 3.5f}, true, [=](float x, float y) { return facade(shop, x, y); }});
    // A 14 m road: edge lines, dashed lines between the lanes, a double line in the middle.
    v.push_back({"road", 256, 256, {14, 12}, false, [](float u, float vv) {
                   const float m = u * 14;  // metres across
                   // One repeat is 12 m long, so half of it gives a 6 m dash followed by a 6 m
                   // gap.
                   const bool dash = vv < 0.5f;
                   if (std::fabs(m - 0.4f) < 0.08f || std::fabs(m - 13.6f) < 0.08f) return kLine;
                   if ((std::fabs(m - 3.5f) < 0.08f || std::fabs(m - 10.5f) < 0.08f) && dash) return kLine;
                   // Two yellow lines, each 0.14 m wide, lie 0.12 m either side of the middle at 7
                   // m, leaving 0.1 m of asphalt between them.
                   if (std::fabs(m - 6.88f) < 0.07f || std::fabs(m - 7.12f) < 0.07f) return kYellow;
                   return asphalt(u, vv, 16);
                 }});
    v.push_back({"asphalt", 128, 128, {4, 4}, false, [](float u, float vv) { return asphalt(u, vv, 8); }});
    // Zebra stripes a metre wide across the road, asphalt between them.
    v.push_back({"crossing", 64, 64, {2, 3}, false, [](float u, float vv) {
                   // The stripe is the middle half of a 2 m repeat, so the quarters at either side
                   // join with the neighbouring repeats into a 1 m gap.
                   return u >= 0.25f && u < 0.75f ? scaled(kLine, 0.95f + 0.05f * noise(u, vv, 8, 3))
                                                  : asphalt(u, vv, 4);
                 }});
    // Paving slabs of half a metre with their joints.
    v.push_back({"pavement", 128, 128, {2, 2}, false, [](float u, float vv) {
                   const float x = u * 4, y = vv * 4;
                   // Joints are drawn only on the low edges of a slab, 5% of 0.5 m or 2.5 cm wide;
                   // the next slab's joint closes the other side, across repeats too.
                   if (x - std::floor(x) < 0.05f || y - std::floor(y) < 0.05f) return Color{0.8f, 0.8f, 0.8f};
                   const float k = 0.95f + 0.1f * hash(static_cast<int>(x), static_cast<int>(y), 21);
                   return scaled(Color{1, 1, 1}, k * (0.97f + 0.05f * noise(u, vv, 16, 22)));
                 }});
    v.push_back({"grass", 128, 128, {3, 3}, false, [](float u, float vv) {
                   const float n = noise(u, vv, 8, 31) * 0.5f + noise(u, vv, 32, 32) * 0.5f;
                   // Kept near white because the renderer's colour multiplies the picture and
                   // supplies the green.
                   return Color{0.85f + 0.3f * n, 0.9f + 0.25f * n, 0.8f + 0.3f * n};
                 }});
    v.push_back({"water", 128, 128, {5, 5}, false, [](float u, float vv) {
                   const float n = noise(u, vv, 6, 41) * 0.6f + noise(u, vv, 24, 42) * 0.4f;
                   // Twelve whole waves fit in a repeat, so the ripples meet at its top and bottom
                   // edges; the wrapping noise bends them by up to three waves.
                   const float ripple = 0.5f + 0.5f * std::sin((vv * 12 + n * 3) * 6.2831853f);
                   return mix(Color{0.8f, 0.9f, 1.0f}, Color{1.25f, 1.3f, 1.35f}, ripple * 0.35f + n * 0.2f);
                 }});
  }
  return v;
}

}  // namespace

// Expects x below width and y below height, neither negative; gives the channels back as 0 to 1.
Color ProceduralTexture::at(int x, int y) const {
  const uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Builds the whole table but paints only the match; for an unknown name `out` is left as it was.
bool makeProceduralTexture(std::string_view name, ProceduralTexture& out) {
  for (const Entry& e : entries()) {
    if (e.name != name) continue;
    paint(out, e.width, e.height, e.paint);
    out.tileMetres = e.tile;
    out.sidesOnly = e.sidesOnly;
    return true;
  }
  return false;
}

std::vector<std::string_view> proceduralTextureNames() {
  std::vector<std::string_view> n;
  for (const Entry& e : entries()) n.push_back(e.name);
  return n;
}

}  // namespace sd
