#include "platform/render/mesh_renderer.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {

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
