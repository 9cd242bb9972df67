#include "platform/render/mesh_renderer.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {
namespace {
constexpr const char* kShapeNames[kMeshShapeCount] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
}

bool Codec<MeshShape>::read(const Json& j, MeshShape& out, ReadContext&) {
  if (!j.is_string()) return false;
  for (int i = 0; i < kMeshShapeCount; ++i)
    if (j.get_ref<const std::string&>() == kShapeNames[i]) return out = static_cast<MeshShape>(i), true;
  return false;
}

void Codec<MeshShape>::write(const MeshShape& v, Json& out, WriteContext&) {
  out = kShapeNames[static_cast<int>(v)];
}

void MeshRenderer::describe(Describer<MeshRenderer>& d) {
  SD_FIELD(d, shape);
  SD_FIELD(d, color);
  SD_FIELD(d, texture);
}
SD_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::onEnable() {
  if (auto* s = world().system<RenderScene>()) s->add(*this);
}

void MeshRenderer::onDisable() {
  if (scene_) scene_->remove(*this);
}

}  // namespace sd
