/*
 * Lists the light's type, colour and intensity for Describer and registers it.
 */
#include "platform/render/light.hpp"

namespace sd {

void Light::describe(Describer<Light>& d) {
  SD_FIELD(d, type);
  SD_FIELD(d, color);
  SD_FIELD(d, intensity);
}
SD_REGISTER_COMPONENT(Light);

}  // namespace sd
