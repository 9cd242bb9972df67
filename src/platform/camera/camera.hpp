#pragma once
// A view into the world. The camera looks along its transform's forward (+Z) with +Y up and
// +X to the right of the picture. Screen points are pixels with the origin at the bottom left
// (as touches are); viewport points are fractions 0..1 of the camera's own screen area.
#include <vector>

#include "platform/camera/ray.hpp"
#include "platform/camera/rect.hpp"
#include "platform/core/component.hpp"
#include "platform/math/mat4.hpp"
#include "platform/physics/layers.hpp"

namespace sd {

class Screen;

class Camera : public Component {
 public:
  static void describe(Describer<Camera>& d);

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Cameras draw in increasing depth; the deepest one is on top.
  float depth = 0;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  // The part of the screen this camera draws to, in viewport fractions.
  Rect rect{0, 0, 1, 1};
  // The layers whose objects this camera draws (bit n for layer n).
  LayerMask cullingMask = kAllLayers;

  // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
  static Camera* main(const World& world);
  // What the screen shows: the enabled camera of greatest depth (the later enabled among equals).
  static Camera* active(const World& world);
  // Every enabled camera of `world` in drawing order (increasing depth); `out` is reused.
  static void enabledCameras(const World& world, std::vector<Camera*>& out);

  Rect pixelRect() const;
  float aspect() const;

  // World to a right-handed view space that looks down -Z (the OpenGL convention): this mirrors
  // the world's +Z-forward axes, so front faces change winding.
  Mat4 viewMatrix() const;
  // View space to OpenGL clip space.
  Mat4 projectionMatrix(float aspect) const;
  Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

  // Rays start on the near plane.
  Ray viewportPointToRay(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 pixels) const;
  // x, y in viewport fractions or screen pixels; z is the distance in front of the camera along
  // its forward axis (negative behind it).
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Half extents of the view at distance 1 (perspective) or of the whole view (orthographic).
  Vec2 halfExtents() const;

  const Screen* screen_ = nullptr;
};

}  // namespace sd
