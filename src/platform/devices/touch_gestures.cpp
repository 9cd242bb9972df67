/*
 * Turns the input's touch list into start, down and up signals that carry the object under each
 * finger. Once a frame it matches touches to remembered fingers by id, picks through camera and
 * physics, raises the signals, then drops fingers that lifted or vanished. Input::newFrame has to
 * run first for the frame's own touches to be seen.
 */
#include "platform/devices/touch_gestures.hpp"

#include <algorithm>

#include "platform/camera/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {

int TouchGestures::touchCount() const {
  const auto& touches = world_.input().touches();
  return static_cast<int>(std::count_if(touches.begin(), touches.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  }));
}

GameObject* TouchGestures::pickedObject(int fingerIndex) const {
  for (const Finger& f : fingers_)
    if (f.id == fingerIndex) return f.picked.get();
  return nullptr;
}

GameObject* TouchGestures::pick(Vec2 p) const {
  Physics* physics = world_.system<Physics>();
  const Camera* cam = Camera::main(world_);
  if (!cam) cam = Camera::active(world_);
  // Without physics or a camera the pick is null, but the gestures are still raised.
  if (!physics || !cam) return nullptr;
  const Ray ray = cam->screenPointToRay(p);
  const auto hit = physics->raycast(ray.origin, ray.direction, cam->farClipPlane, pickLayers);
  return hit ? hit->gameObject : nullptr;
}

Gesture TouchGestures::gesture(const Finger& f, const Touch& t) const {
  Gesture g;
  g.fingerIndex = t.fingerId;
  g.position = t.position;
  g.deltaPosition = t.deltaPosition;
  g.startPosition = f.start;
  g.pickedObject = f.picked.get();
  const UiSystem* ui = world_.system<UiSystem>();
  // A touch over the UI is only flagged, not held back; handlers decide whether to ignore it.
  g.overUi = ui && ui->pointerOverUi(t.position);
  return g;
}

void TouchGestures::frameUpdate(float) {
  for (Finger& f : fingers_) f.present = false;
  for (const Touch& t : world_.input().touches()) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
    const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // Began on an id that is still remembered restarts that finger with a new start position.
    if (it == fingers_.end() || t.phase == TouchPhase::Began) {
      if (it == fingers_.end()) {
        fingers_.emplace_back();
        it = fingers_.end() - 1;
        it->id = t.fingerId;
      }
      // A finger down and up within one frame is seen only as lifted: it still starts.
      it->start = t.position;
      it->picked = pick(t.position);
      it->present = true;
      onTouchStart(gesture(*it, t));
    } else if (!lifted) {
      // A lifting finger skips this branch, so its touch up carries the pick of the frame before.
      it->picked = pick(t.position);
      it->present = true;
      onTouchDown(gesture(*it, t));
    }
    if (lifted) {
      it->lifted = true;
      onTouchUp(gesture(*it, t));
    }
  }
  // A finger is forgotten after its touch up, or when its touch vanished without one.
  std::erase_if(fingers_, [](const Finger& f) { return f.lifted || !f.present; });
}

}  // namespace sd
