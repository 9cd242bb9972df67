#include "platform/render/render_settings.hpp"

#include "platform/core/world.hpp"

namespace sd {

void Environment::describe(Describer<Environment>& d) {
  d.field("fog", &Environment::fog);
  d.field("fogColor", &Environment::fogColor);
  d.field("fogDensity", &Environment::fogDensity);
  d.field("ambientLight", &Environment::ambientLight);
  d.field("skyColor", &Environment::skyColor);
}

void RenderEnvironment::describe(Describer<RenderEnvironment>& d) {
  d.inherit<Environment>();
  d.op("Apply", &RenderEnvironment::apply);
}
SD_REGISTER_COMPONENT(RenderEnvironment);

void RenderEnvironment::onEnable() { apply(); }

void RenderEnvironment::apply() {
  if (auto* s = world().system<RenderSettings>()) static_cast<Environment&>(*s) = *this;
}

}  // namespace sd
