/*
 * Builds the unit shapes as indexed triangle lists. buildShapeMesh hands a Builder to the shape's
 * own function, which adds vertices and then joins them by their indices. triangle() corrects the
 * winding from the vertex normals, so the shape functions may name corners in either direction,
 * but the normals they supply must point outward. Sphere and capsule share rings().
 * shapeHalfExtents states the same sizes by hand, so a change to a shape's dimensions has to be
 * made in both places.
 */
#include "platform/render/shape_mesh.hpp"

#include <cassert>
#include <cmath>
#include <utility>

namespace sd {
namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole; even, so the capsule splits at a ring

class Builder {
 public:
  uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh.vertices.push_back({p, n, uv});
    // Indices are 16 bits wide, so 65536 vertices, numbered 0 to 65535, are the most one mesh can
    // address.
    assert(mesh.vertices.size() <= 65536);
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
  }
  // Winds the triangle so that it faces the way its vertex normals point.
  void triangle(uint16_t a, uint16_t b, uint16_t c) {
    const auto& v = mesh.vertices;
    const Vec3 face = cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The sine of a rounded pi is not exactly zero, so the points at the bottom pole differ
    // slightly; hence a small threshold instead of a test for zero.
    if (face.lengthSquared() < 1e-12f) return;  // collapsed at a pole
    if (dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  ShapeMesh mesh;
};

// The eight corners only: a box's faces are flat, so the renderer finds each face's normal and
// picture coordinates per pixel (see shapeIsFlat), and a third of the vertices are shaded.
void box(Builder& b) {
  uint16_t corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z, and at() relies on the
    // same scheme: (0.5, -0.5, 0.5) is corner 5.
    const Vec3 p{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    corner[i] = b.vertex(p, p.normalized(), {p.x + 0.5f, p.y + 0.5f});
  }
  auto at = [&](Vec3 p) { return corner[(p.x > 0 ? 1 : 0) | (p.y > 0 ? 2 : 0) | (p.z > 0 ? 4 : 0)]; };
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3 n : normals) {
    // On the top and bottom faces n is parallel to up and the cross product would be zero, so X is
    // used there.
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : cross(n, Vec3::up());
    const Vec3 v = cross(u, n);
    const Vec3 c = n * 0.5f;
    // For n = +X, u is +Z and v is +Y, which gives corners 1, 5, 7, 3. The corner normals are
    // diagonal, but their sum still lies on the outward side, which is enough for triangle().
    b.quad(at(c - (u + v) * 0.5f), at(c + (u - v) * 0.5f), at(c + (u + v) * 0.5f), at(c - (u - v) * 0.5f));
  }
}

// Rings of a sphere of radius 0.5, each lifted by its own offset along Y (the capsule
// splits the sphere at the equator and moves the halves apart).
struct Ring {
  float theta;  // from the top pole
  float lift;
};

void rings(Builder& b, const Ring* list, int count, float height) {
  std::vector<uint16_t> first(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r) {
    const float st = std::sin(list[r].theta), ct = std::cos(list[r].theta);
    first[static_cast<size_t>(r)] = static_cast<uint16_t>(b.mesh.vertices.size());
    // One vertex more than there are segments: the first and last share a place but carry u = 0
    // and u = 1, so the picture does not run backwards across the last segment.
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
      const Vec3 n{st * std::cos(phi), ct, st * std::sin(phi)};
      const Vec3 p = n * 0.5f + Vec3{0, list[r].lift, 0};
      b.vertex(p, n, {static_cast<float>(s) / kSegments, p.y / height + 0.5f});
    }
  }
  for (int r = 0; r + 1 < count; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<uint16_t>(first[static_cast<size_t>(r)] + s);
      const auto c = static_cast<uint16_t>(first[static_cast<size_t>(r + 1)] + s);
      b.quad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(c + 1), c);
    }
}

void sphere(Builder& b) {
  Ring list[kRings + 1];
  for (int r = 0; r <= kRings; ++r) list[r] = {kPi * static_cast<float>(r) / kRings, 0};
  rings(b, list, kRings + 1, 1);
}

void capsule(Builder& b) {
  Ring list[kRings + 2];
  int n = 0;
  for (int r = 0; r <= kRings / 2; ++r) list[n++] = {kPi * static_cast<float>(r) / kRings, 0.5f};
  // The equator, r = 8, is listed twice, at lifts 0.5 and -0.5; the quads between the two form the
  // straight middle, 1 unit high. That makes 9 + 9 = 18 rings, the array's size.
  for (int r = kRings / 2; r <= kRings; ++r) list[n++] = {kPi * static_cast<float>(r) / kRings, -0.5f};
  rings(b, list, n, 2);
}

void cylinder(Builder& b) {
  const uint16_t side = static_cast<uint16_t>(b.mesh.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
    const Vec3 n{std::cos(phi), 0, std::sin(phi)};
    const float u = static_cast<float>(s) / kSegments;
    b.vertex(n * 0.5f + Vec3{0, 1, 0}, n, {u, 1});
    b.vertex(n * 0.5f - Vec3{0, 1, 0}, n, {u, 0});
  }
  for (int s = 0; s < kSegments; ++s) {
    // Side vertices alternate top and bottom, so segment s starts at offset 2s and the next one at
    // 2s + 2.
    const auto top = static_cast<uint16_t>(side + 2 * s);
    b.quad(top, static_cast<uint16_t>(top + 1), static_cast<uint16_t>(top + 3),
           static_cast<uint16_t>(top + 2));
  }
  // The caps need their own vertices: a rim point has a sideways normal on the side and a vertical
  // one here.
  for (const float y : {1.0f, -1.0f}) {
    const Vec3 n{0, y, 0};
    const uint16_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint16_t ring = static_cast<uint16_t>(b.mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
      const float c = std::cos(phi), sn = std::sin(phi);
      b.vertex({c * 0.5f, y, sn * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
    }
    for (int s = 0; s < kSegments; ++s)
      b.triangle(centre, static_cast<uint16_t>(ring + s), static_cast<uint16_t>(ring + s + 1));
  }
}

void plane(Builder& b) {
  const Vec3 n{0, 1, 0};
  const uint16_t a = b.vertex({-5, 0, -5}, n, {0, 0});
  const uint16_t c = b.vertex({5, 0, -5}, n, {1, 0});
  const uint16_t d = b.vertex({5, 0, 5}, n, {1, 1});
  const uint16_t e = b.vertex({-5, 0, 5}, n, {0, 1});
  b.quad(a, c, d, e);
}

}  // namespace

ShapeMesh buildShapeMesh(MeshShape shape) {
  Builder b;
  switch (shape) {
    case MeshShape::Box:
      box(b);
      break;
    case MeshShape::Sphere:
      sphere(b);
      break;
    case MeshShape::Capsule:
      capsule(b);
      break;
    case MeshShape::Cylinder:
      cylinder(b);
      break;
    case MeshShape::Plane:
      plane(b);
      break;
  }
  // A member of a local is not moved implicitly; without std::move the vectors would be copied.
  return std::move(b.mesh);
}

bool shapeIsFlat(MeshShape shape) { return shape == MeshShape::Box; }

Vec3 shapeHalfExtents(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
    case MeshShape::Sphere:
      return {0.5f, 0.5f, 0.5f};
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return {0.5f, 1, 0.5f};
    case MeshShape::Plane:
      return {5, 0, 5};
  }
  return {};
}

}  // namespace sd
