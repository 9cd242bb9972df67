/*
 * Tracks the enabled cameras of each world and converts points between world, viewport and screen.
 * Enabling appends a camera to the list and disabling removes it; the static lookups choose from
 * that list and skip destroyed cameras. Rays and projected points both use halfExtents, so picking
 * and projecting agree, and the pixel versions wrap the viewport ones with pixelRect. Matrices are
 * built from the current transform and fields on each call, so there is nothing to refresh after a
 * change.
 */
#include "platform/camera/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera/screen.hpp"
#include "platform/core/insertion_sort.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {
// The world's cameras that are enabled on active objects, in the order they became so; a game
// holds a handful of cameras.
struct EnabledCameras {
  std::vector<Camera*> list;
};

const std::vector<Camera*>& enabledList(const World& world) { return world.run().get<EnabledCameras>().list; }
std::vector<Camera*>& enabledList(World& world) { return world.run().get<EnabledCameras>().list; }
}  // namespace

void Camera::describe(Describer<Camera>& d) {
  SD_FIELD(d, fieldOfView);
  SD_FIELD(d, nearClipPlane);
  SD_FIELD(d, farClipPlane);
  SD_FIELD(d, depth);
  SD_FIELD(d, orthographic);
  SD_FIELD(d, orthographicSize);
  SD_FIELD(d, rect);
  SD_FIELD(d, cullingMask);
}
SD_REGISTER_COMPONENT(Camera);

// Keeps a pointer, not a size, so later resizes show. Before this has run, pixelRect looks the
// screen up itself.
void Camera::awake() { screen_ = &Screen::of(world()); }
void Camera::onEnable() { enabledList(world()).push_back(this); }
void Camera::onDisable() { std::erase(enabledList(world()), this); }

Camera* Camera::main(const World& world) {
  for (Camera* c : enabledList(world))
    if (!c->destroyed() && c->gameObject().compareTag(tags::MainCamera)) return c;
  return nullptr;
}

Camera* Camera::active(const World& world) {
  Camera* best = nullptr;
  // With depths 0, 1 and 1 the third camera wins, because >= lets a later equal replace an earlier
  // one.
  for (Camera* c : enabledList(world))
    if (!c->destroyed() && (!best || c->depth >= best->depth)) best = c;
  return best;
}

// Sorts a copy, because main and active rely on the shared list staying in enabling order.
void Camera::enabledCameras(const World& world, std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : enabledList(world))
    if (!c->destroyed()) out.push_back(c);
  insertionSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// On a 1280x720 screen a rect of {0.5, 0, 0.5, 1} becomes {640, 0, 640, 720}.
Rect Camera::pixelRect() const {
  const Vec2 s = (screen_ ? *screen_ : Screen::of(world())).size();
  return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
  const Rect p = pixelRect();
  // A view without height counts as square, which avoids a division by zero.
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Vec2 Camera::halfExtents() const {
  const float a = aspect();
  if (orthographic) return {orthographicSize * a, orthographicSize};
  // The field of view spans the whole height, hence the half: 60 degrees gives tan 30 = 0.577 up
  // and, at 16:9, 1.026 sideways.
  const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  return {t * a, t};
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Applied from right to left: move the camera to the origin, then undo its rotation. The
  // object's scale is left out, so it cannot stretch the picture. A point 5 units ahead ends at z
  // = -5 after the mirroring below.
  const Mat4 worldToLocal = Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
  return Mat4::scaling({1, 1, -1}) * worldToLocal;
}

Mat4 Camera::projectionMatrix(float a) const {
  if (orthographic) return Mat4::orthographic(orthographicSize, a, nearClipPlane, farClipPlane);
  return Mat4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Ray Camera::viewportPointToRay(Vec2 v) const {
  const Transform& t = transform();
  const Vec2 h = halfExtents();
  // Turns 0..1 into -1..1 about the centre, so (0.5, 0.5) looks straight ahead.
  const float nx = (v.x * 2 - 1) * h.x, ny = (v.y * 2 - 1) * h.y;
  const Quat r = t.rotation();
  // Orthographic rays are parallel: the point moves the origin and not the direction.
  if (orthographic) return {t.position() + r * Vec3{nx, ny, nearClipPlane}, r * Vec3::forward()};
  const Vec3 local{nx, ny, 1};
  // `local` has z = 1, so scaling it by the near distance lands on the near plane even at the
  // corners. Only the direction is normalized, as Ray requires.
  return {t.position() + r * (local * nearClipPlane), (r * local).normalized()};
}

Ray Camera::screenPointToRay(Vec2 p) const {
  const Rect px = pixelRect();
  // Nothing is clamped: a pixel outside the camera's area gives fractions outside 0..1.
  return viewportPointToRay({(p.x - px.x) / px.width, (p.y - px.y) / px.height});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 local = t.rotation().inverse() * (world - t.position());
  const Vec2 h = halfExtents();
  // Behind the camera the point mirrors through the view axis, as a projection does.
  const float z = orthographic ? 1.0f : (std::abs(local.z) > 1e-6f ? local.z : 1e-6f);
  // With a half width of 1.026, a point 10 ahead and 5.13 to the right gives 0.5 * 0.5 + 0.5 =
  // 0.75. The returned z is the true depth, not the divisor kept away from zero.
  return {local.x / (z * h.x) * 0.5f + 0.5f, local.y / (z * h.y) * 0.5f + 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 v = worldToViewportPoint(world);
  const Rect px = pixelRect();
  return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

}  // namespace sd
