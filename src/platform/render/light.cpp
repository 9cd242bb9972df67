#include "platform/render/light.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {
namespace {
constexpr const char* kTypeNames[] = {"Directional", "Point", "Spot"};
}

bool Codec<LightType>::read(const Json& j, LightType& out, ReadContext&) {
  if (!j.is_string()) return false;
  for (int i = 0; i < 3; ++i)
    if (j.get_ref<const std::string&>() == kTypeNames[i]) return out = static_cast<LightType>(i), true;
  return false;
}

void Codec<LightType>::write(const LightType& v, Json& out, WriteContext&) {
  out = kTypeNames[static_cast<int>(v)];
}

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
