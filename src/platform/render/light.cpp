#include "platform/render/light.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {

void Light::describe(Describer<Light>& d) {
  SD_FIELD(d, type);
  SD_FIELD(d, color);
  SD_FIELD(d, intensity);
}
SD_REGISTER_COMPONENT(Light);

void Light::onEnable() {
  if (auto* s = world().system<RenderScene>()) s->add(*this);
}

void Light::onDisable() {
  if (scene_) scene_->remove(*this);
}

}  // namespace sd
