/*
 * Collects shapes as draw instances and groups them into batches that share blending, shape and
 * texture. begin sets the frustum and empties the instances and keys, add culls a shape or stores
 * it with a sort key, and finish sorts the keys and fills the sorted instances and batches from
 * them. The batches match what was added only after finish.
 */
#include "platform/render/render_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {
namespace {

// Key bits from the top: blended, shape, texture + 1. Sorting by it groups each batch and puts
// the opaque ones first.
uint32_t batchKey(bool blended, MeshShape shape, int texture) {
  // Texture -1 becomes 0, so untextured instances come first within a shape. Shape 2 with texture
  // 4 gives 0x02000005.
  return (blended ? 1u << 31 : 0u) | static_cast<uint32_t>(shape) << 24 | static_cast<uint32_t>(texture + 1);
}

}  // namespace

void RenderList::begin(const Mat4& viewProjection) {
  frustum_ = Frustum(viewProjection);
  unsorted_.clear();
  keys_.clear();
}

void RenderList::add(MeshShape shape, Vec3 position, Quat rotation, Vec3 size, Color color, int texture) {
  // Mirrored scales are negative, so absolute values keep the half extents, and the sphere around
  // them, positive.
  const Vec3 half = scale(shapeHalfExtents(shape), {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
  if (!frustum_.intersectsSphere(position, half.length())) return;
  DrawInstance& d = unsorted_.emplace_back();
  // Translation * rotation * scale, written out: the columns are the rotated, scaled axes.
  const Vec3 axes[3] = {rotation * Vec3{size.x, 0, 0}, rotation * Vec3{0, size.y, 0},
                        rotation * Vec3{0, 0, size.z}};
  for (int c = 0; c < 3; ++c) {
    d.model(0, c) = axes[c].x;
    d.model(1, c) = axes[c].y;
    d.model(2, c) = axes[c].z;
    d.model(3, c) = 0;
  }
  d.model(0, 3) = position.x;
  d.model(1, 3) = position.y;
  d.model(2, 3) = position.z;
  d.model(3, 3) = 1;
  d.color = color;
  // Dividing a normal by the squared scale before the model matrix multiplies by the scale leaves
  // the inverse scale that normals need. A flattened axis gives 0 instead of a division by zero.
  auto inverseSquare = [](float s) { return std::fabs(s) > 1e-6f ? 1 / (s * s) : 0.0f; };
  d.normalScale = {inverseSquare(size.x), inverseSquare(size.y), inverseSquare(size.z), 0};
  const uint64_t key = batchKey(color.a < 1, shape, texture);
  // The index in the low half finds the instance again after sorting and keeps equal batch keys in
  // the order they were added.
  keys_.push_back(key << 32 | (unsorted_.size() - 1));
}

void RenderList::addRenderers(const RenderScene& scene, TextureSource& textures, uint32_t layers) {
  for (MeshRenderer* r : scene.renderers()) {
    if (!(layers >> (r->gameObject().layer & 31) & 1u)) continue;
    if (r->textureSlot.name != r->texture) {
      r->textureSlot.name = r->texture;
      r->textureSlot.index = r->texture.empty() ? -1 : textures.textureIndex(r->texture);
    }
    const Transform& t = r->transform();
    add(r->shape, t.position(), t.rotation(), t.lossyScale(), r->color, r->textureSlot.index);
  }
}

void RenderList::finish() {
  std::sort(keys_.begin(), keys_.end());
  sorted_.resize(unsorted_.size());
  batches_.clear();
  for (size_t i = 0; i < keys_.size(); ++i) {
    const auto key = static_cast<uint32_t>(keys_[i] >> 32);
    sorted_[i] = unsorted_[keys_[i] & 0xffffffffu];
    // The empty test comes first, so keys_[i - 1] is not read at i = 0.
    if (batches_.empty() || static_cast<uint32_t>(keys_[i - 1] >> 32) != key) {
      DrawBatch& b = batches_.emplace_back();
      b.blended = key >> 31;
      b.shape = static_cast<MeshShape>((key >> 24) & 0x7f);
      b.texture = static_cast<int>(key & 0xffffff) - 1;
      b.first = static_cast<uint32_t>(i);
    }
    ++batches_.back().count;
  }
}

}  // namespace sd
