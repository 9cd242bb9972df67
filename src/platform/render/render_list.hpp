#pragma once
// One camera's draw list: the instances in view, sorted into batches of one shape and one
// texture so that each batch is a single instanced draw. Opaque batches come first, then the
// blended ones. The vectors are reused from frame to frame; a steady scene allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/mat4.hpp"
#include "platform/render/frustum.hpp"
#include "platform/render/shape_mesh.hpp"

namespace sd {

class RenderScene;

// What the drawing client uploads per instance (std140-free plain floats, 96 bytes).
struct DrawInstance {
  Mat4 model;  // object to world
  Color color;
  // 1 / scale² per axis: the world normal is mat3(model) * (normal * normalScale), correct
  // under non-uniform scale without an inverse per vertex.
  Vec4 normalScale;
};
static_assert(sizeof(DrawInstance) == 96);

struct DrawBatch {
  MeshShape shape = MeshShape::Box;
  int texture = -1;  // the texture source's index, -1 for none
  bool blended = false;
  uint32_t first = 0, count = 0;  // range of instances()
};

// Maps picture names to the drawing client's textures. Asked once per renderer and name.
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  virtual int textureIndex(const std::string& name) = 0;
};

class RenderList {
 public:
  void begin(const Mat4& viewProjection);
  // Every enabled MeshRenderer whose bounds meet the view, of the objects on the layers of
  // `layers` (bit n for layer n).
  void addRenderers(const RenderScene& scene, TextureSource& textures, uint32_t layers = 0xffffffffu);
  // One shape at a world placement (characters' figures are made of these).
  void add(MeshShape shape, Vec3 position, Quat rotation, Vec3 size, Color color, int texture = -1);
  void finish();

  const std::vector<DrawInstance>& instances() const { return sorted_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }

 private:
  Frustum frustum_{Mat4{}};
  std::vector<DrawInstance> unsorted_, sorted_;
  std::vector<uint64_t> keys_;  // batch key << 32 | index into unsorted_
  std::vector<DrawBatch> batches_;
};

}  // namespace sd
