/*
 * Adds the three rendering subsystems to a world, so that lookups by type, such as renderSceneOf,
 * find them.
 */
#include "platform/render/render_services.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/screen_capture.hpp"

namespace sd {

void addRenderServices(World& world) {
  world.addSystem<RenderScene>();
  world.addSystem<RenderSettings>();
  world.addSystem<ScreenCapture>();
}

}  // namespace sd
