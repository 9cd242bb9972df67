#pragma once
// The unit shapes a MeshRenderer draws, as plain triangle lists. Sizes follow the primitives
// scene authors know: a box of 1 unit, a sphere of diameter 1, a capsule and a cylinder 2 high
// and 1 across (along Y), and a plane of 10 by 10 units in XZ facing +Y; all centred on the
// origin. Triangles wind counter-clockwise seen from outside, so cross(b - a, c - a) points
// along the outward normal.
#include <cstdint>
#include <vector>

#include "platform/math/vec.hpp"

namespace sd {

enum class MeshShape : uint8_t { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kMeshShapeCount = 5;

struct ShapeVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

ShapeMesh buildShapeMesh(MeshShape shape);

// A flat shape's vertices are shared by its faces, and their normals and picture coordinates
// mean nothing: the renderer takes the face normal from the surface itself and the picture
// coordinates from the position on the face. A picture on a box's side stands upright and
// reads left to right from outside; on the top and bottom it runs along +X.
bool shapeIsFlat(MeshShape shape);

// Half the size of the unit shape's box along each axis; the shape's world bounds follow from
// its object's scale.
Vec3 shapeHalfExtents(MeshShape shape);

}  // namespace sd
