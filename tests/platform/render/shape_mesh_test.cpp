#include "platform/render/shape_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sd {
namespace {

// Back-face culling drops every triangle that winds the wrong way, and lighting reads the
// normals: each triangle of each shape must face outwards, along its vertices' normals, and
// stay inside the bounds used for culling.
TEST(ShapeMesh, TrianglesFaceOutwardsInsideTheirBounds) {
  for (int s = 0; s < kMeshShapeCount; ++s) {
    const auto shape = static_cast<MeshShape>(s);
    const ShapeMesh mesh = buildShapeMesh(shape);
    const Vec3 half = shapeHalfExtents(shape);
    ASSERT_FALSE(mesh.indices.empty()) << "shape " << s;
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const ShapeVertex& v : mesh.vertices) {
      EXPECT_NEAR(v.normal.length(), 1, 1e-4f) << "shape " << s;
      EXPECT_LE(std::fabs(v.position.x), half.x + 1e-5f) << "shape " << s;
      EXPECT_LE(std::fabs(v.position.y), half.y + 1e-5f) << "shape " << s;
      EXPECT_LE(std::fabs(v.position.z), half.z + 1e-5f) << "shape " << s;
      EXPECT_TRUE(v.uv.x >= -1e-5f && v.uv.x <= 1 + 1e-5f && v.uv.y >= -1e-5f && v.uv.y <= 1 + 1e-5f)
          << "shape " << s;
    }
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const ShapeVertex& a = mesh.vertices[mesh.indices[i]];
      const ShapeVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const ShapeVertex& c = mesh.vertices[mesh.indices[i + 2]];
      const Vec3 face = cross(b.position - a.position, c.position - a.position);
      ASSERT_GT(dot(face, a.normal + b.normal + c.normal), 0) << "shape " << s << " triangle " << i / 3;
      // The shapes are convex around the origin (the plane lies through it, facing up).
      const Vec3 centroid = (a.position + b.position + c.position) / 3;
      if (shape == MeshShape::Plane)
        EXPECT_GT(face.y, 0);
      else
        EXPECT_GT(dot(face, centroid), 0) << "shape " << s << " triangle " << i / 3;
    }
  }
}

}  // namespace
}  // namespace sd
