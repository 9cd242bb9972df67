/*
 * Copies a scene component's look into the world's shared settings, on enabling or through
 * "Apply"; the last one applied wins.
 */
#include "platform/render/render_settings.hpp"

#include "platform/core/world.hpp"

namespace sd {

void Environment::describe(Describer<Environment>& d) {
  SD_FIELD(d, fog);
  SD_FIELD(d, fogColor);
  SD_FIELD(d, fogDensity);
  SD_FIELD(d, ambientLight);
  SD_FIELD(d, skyColor);
  SD_FIELD(d, horizonColor);
  SD_FIELD(d, hazeDensity);
}

void RenderEnvironment::describe(Describer<RenderEnvironment>& d) {
  d.inherit<Environment>();
  d.op("Apply", &RenderEnvironment::apply);
}
SD_REGISTER_COMPONENT(RenderEnvironment);

void RenderEnvironment::onEnable() { apply(); }

void RenderEnvironment::apply() {
  // The cast limits the assignment to the Environment part of the settings; in a world without
  // RenderSettings nothing happens.
  if (auto* s = world().system<RenderSettings>()) static_cast<Environment&>(*s) = *this;
}

}  // namespace sd
