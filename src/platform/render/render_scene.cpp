/*
 * Looks up a world's render scene and scans its lights for the sun; with several directional
 * lights, removing one can change the pick.
 */
#include "platform/render/render_scene.hpp"

#include "platform/core/world.hpp"
#include "platform/render/light.hpp"

namespace sd {

RenderScene* renderSceneOf(World& world) { return world.system<RenderScene>(); }

const Light* RenderScene::sun() const {
  for (const Light* l : listed<Light>())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

}  // namespace sd
