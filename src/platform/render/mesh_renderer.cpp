/*
 * Describes shape, colour and texture name, leaving out the cached textureSlot.
 */
#include "platform/render/mesh_renderer.hpp"

namespace sd {

void MeshRenderer::describe(Describer<MeshRenderer>& d) {
  SD_FIELD(d, shape);
  SD_FIELD(d, color);
  SD_FIELD(d, texture);
}
SD_REGISTER_COMPONENT(MeshRenderer);

}  // namespace sd
