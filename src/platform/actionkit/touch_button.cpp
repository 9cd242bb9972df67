#include "platform/actionkit/touch_button.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"

namespace sd {

void TouchButton::pointerDown(const PointerEvent& e) {
  if (held() || key.empty()) return;
  finger_ = e.fingerId;
  world().input().queue(InputEvent{InputEvent::Kind::KeyDown, key});
}

void TouchButton::pointerUp(const PointerEvent& e, bool) {
  if (e.fingerId == finger_) release();
}

void TouchButton::release() {
  if (!held()) return;
  finger_ = -1;
  world().input().queue(InputEvent{InputEvent::Kind::KeyUp, key});
}

void TouchButton::describe(Describer<TouchButton>& d) { SD_FIELD(d, key); }
SD_REGISTER_COMPONENT(TouchButton);

}  // namespace sd
