/*
 * Turns one finger's place in a UI rectangle into an axis pair and moves or turns target objects
 * with it. Pointer events only update the axis and the knob; lateUpdate applies the axis scaled by
 * frame time, so motion goes on while the finger rests. Letting go by any route ends in release,
 * which clears the state and signals the end once per hold.
 */
#include "platform/devices/virtual_joystick.hpp"

#include <algorithm>

#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd {

void VirtualJoystick::describe(Describer<VirtualJoystick>& d) {
  SD_FIELD(d, joystickName);
  SD_FIELD(d, speed);
  SD_FIELD(d, deadZone);
  SD_FIELD(d, xAxisTransform);
  SD_FIELD(d, xAxisAction);
  SD_FIELD(d, xAxisDirection);
  SD_FIELD(d, xAxisLocal);
  SD_FIELD(d, yAxisTransform);
  SD_FIELD(d, yAxisAction);
  SD_FIELD(d, yAxisDirection);
  SD_FIELD(d, yAxisLocal);
  SD_FIELD(d, thumb);
}
SD_REGISTER_COMPONENT(VirtualJoystick);

void VirtualJoystick::pointerDown(const PointerEvent& e) {
  if (held()) return;  // one finger at a time
  heldFinger_ = e.fingerId;
  touchId = e.fingerId;
  follow(e.position);
}

void VirtualJoystick::pointerDrag(const PointerEvent& e) {
  // Once code has set touchId to -1, drags are ignored even before lateUpdate notices and
  // releases.
  if (held() && e.fingerId == heldFinger_ && touchId == heldFinger_) follow(e.position);
}

void VirtualJoystick::pointerUp(const PointerEvent& e, bool) {
  if (e.fingerId == heldFinger_) release();
}

void VirtualJoystick::follow(Vec2 p) {
  const RectTransform& r = rectTransform();
  const Rect area = r.screenRect();
  // In a 200 by 100 pixel area the radius is 50: a finger 30 pixels right of centre gives x = 0.6,
  // one 80 pixels right is cut to 1.
  const float radius = std::min(area.width, area.height) * 0.5f;
  if (radius <= 0) return;
  Vec2 v = (p - area.center()) * (1 / radius);
  const float length = v.length();
  if (length > 1) v = v * (1 / length);
  if (length < deadZone) v = {};
  axis_ = v;
  // The knob's offset is in pixels, so it is divided by the pixel scale to get layout units; a
  // zero scale leaves the knob where it is.
  if (RectTransform* t = thumb.get(); t && r.pixelScale().x != 0)
    t->setAnchoredPosition(v * (radius / r.pixelScale().x));
}

void VirtualJoystick::release() {
  if (!held()) return;
  // The state is cleared before the signal, so a move-end handler already sees the stick as free
  // and centred.
  heldFinger_ = -1;
  touchId = -1;
  axis_ = {};
  if (RectTransform* t = thumb.get()) t->setAnchoredPosition({});
  onMoveEnd(JoystickMove{joystickName, {}});
}

void VirtualJoystick::lateUpdate() {
  if (held() && touchId != heldFinger_) release();  // code dropped the finger
  if (!held() || (axis_.x == 0 && axis_.y == 0)) return;
  const float dt = time().deltaTime;
  drive(xDrive_, xAxisTransform, xAxisAction, xAxisDirection, xAxisLocal, axis_.x * speed.x * dt);
  drive(yDrive_, yAxisTransform, yAxisAction, yAxisDirection, yAxisLocal, axis_.y * speed.y * dt);
  onMove(JoystickMove{joystickName, axis_});
}

void VirtualJoystick::drive(Drive& cache, const Handle<GameObject>& target, JoystickAction action,
                            Vec3 direction, bool local, float amount) {
  GameObject* o = target.get();
  if (!o || action == JoystickAction::None || amount == 0) return;
  Transform& t = o->transform();
  if (action == JoystickAction::Rotate) {
    const Quat turn = Quat::angleAxis(amount, direction);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    t.setRotation(local ? t.rotation() * turn : turn * t.rotation());
    return;
  }
  const Vec3 motion = (local ? t.rotation() * direction.normalized() : direction.normalized()) * amount;
  // The controller is looked up only when the target changes, not every frame.
  if (!(cache.cachedFor == target)) {
    cache.cachedFor = target;
    cache.controller = o->getComponent<CharacterController>();
  }
  if (CharacterController* c = cache.controller.get(); c && c->isActiveAndEnabled())
    c->move(motion);
  else
    t.setPosition(t.position() + motion);
}

}  // namespace sd
