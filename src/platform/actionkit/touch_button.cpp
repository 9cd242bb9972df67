/*
 * Turns one finger's press into a paired key down and key up, running the scene bindings
 * alongside. finger_ holds the owning finger, or -1 when free: pointerDown claims it, and
 * pointerUp, pointerCancel and onDisable all give it up through release().
 */
#include "platform/actionkit/touch_button.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"

namespace sd {

void TouchButton::awake() {
  PointerTarget::awake();  // registers it with its rectangle, where touches find it
  onPress.bind(gameObject(), "TouchButton onPress");
  onRelease.bind(gameObject(), "TouchButton onRelease");
}

void TouchButton::pointerDown(const PointerEvent& e) {
  if (held()) return;
  finger_ = e.fingerId;
  if (!key.empty()) world().input().queue(InputEvent{InputEvent::Kind::KeyDown, key});
  onPress.invoke(gameObject());
}

void TouchButton::pointerUp(const PointerEvent& e, bool) {
  if (e.fingerId == finger_) release();
}

void TouchButton::release() {
  if (!held()) return;
  // Cleared before the binding runs, so a binding that disables the button finds nothing held and
  // queues no second key up.
  finger_ = -1;
  if (!key.empty()) world().input().queue(InputEvent{InputEvent::Kind::KeyUp, key});
  onRelease.invoke(gameObject());
}

void TouchButton::describe(Describer<TouchButton>& d) {
  SD_FIELD(d, key);
  SD_FIELD(d, onPress);
  SD_FIELD(d, onRelease);
}
SD_REGISTER_COMPONENT(TouchButton);

}  // namespace sd
