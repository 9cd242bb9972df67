/*
 * Gives render tests a world with the render services already added, plus helpers that build
 * shapes and cameras and list what the scene holds. Objects made here belong to the world and last
 * as long as it does.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/camera/camera.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/render_services.hpp"
#include "platform/render/render_settings.hpp"

namespace sd::test {

constexpr float kDt = 1.0f / 60.0f;

struct RenderWorld {
  World world;
  RenderWorld() { addRenderServices(world); }
  // The dereference relies on the constructor having added the services.
  RenderScene& scene() { return *world.system<RenderScene>(); }
  MeshRenderer& shape(const char* name, Vec3 position, MeshShape shape = MeshShape::Box,
                      Vec3 scale = Vec3::one()) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.shape = shape;
    return r;
  }
  // A camera at `position` looking along +Z: 60 degrees vertical, 16:9, clipping 0.3 to 100.
  Mat4 viewProjection(Vec3 position = {}) {
    // Every call leaves another camera object in the world, so tests keep the matrix and reuse it.
    GameObject& o = world.createObject("Camera");
    o.transform().setPosition(position);
    Camera& c = o.addComponent<Camera>();
    c.farClipPlane = 100;
    // The view matrix applies first, then the projection. Only the far plane is set here; the
    // other values are the camera's defaults.
    return c.projectionMatrix(16.0f / 9.0f) * c.viewMatrix();
  }
};

// The names of the objects whose renderers are listed, sorted.
inline std::vector<std::string> listedNames(const RenderScene& scene) {
  std::vector<std::string> names;
  for (const MeshRenderer* r : scene.renderers()) names.push_back(r->gameObject().name);
  // Sorting makes comparisons independent of the scene's order; repeated names are kept.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sd::test
