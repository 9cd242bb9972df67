/*
 * Ties the on-screen stick's move and release signals to the animator's run flag and the stick's
 * speed. Subscription follows the enabled state, and start tries again because the director that
 * leads to the stick may not be there yet at the first enable. A stick once found stays in its
 * handle, so later enables connect without a new search.
 */
#include "player/joystick_event.hpp"

#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

namespace {
constexpr std::string_view kMoveStick = "Move_Turn_Joystick";
constexpr AnimatorId kRun{"run"}, kFastRun{"fastRun"};
}  // namespace

void JoystickEvent::start() {
  animator_ = gameObject().getComponent<Animator>();
  subscribe();  // the director may have come after this object when it was enabled
}

void JoystickEvent::onEnable() { subscribe(); }
void JoystickEvent::onDisable() { unsubscribe(); }

void JoystickEvent::subscribe() {
  // Both start and onEnable come here; whichever is second stops at the live connection.
  if (move_.connected()) return;
  if (!joystick_) {
    UsefulFunctions* director = UsefulFunctions::Instance(world());
    GameObject* group = director ? director->joystic.get() : nullptr;
    if (group) joystick_ = group->getComponentInChildren<VirtualJoystick>(true);
  }
  VirtualJoystick* stick = joystick_.get();
  if (!stick) return;
  move_ = stick->onMove.connect(*this, &JoystickEvent::onMove);
  end_ = stick->onMoveEnd.connect(*this, &JoystickEvent::onMoveEnd);
}

void JoystickEvent::unsubscribe() {
  move_.disconnect();
  end_.disconnect();
}

void JoystickEvent::onMove(const JoystickMove& move) {
  if (isJumping || move.joystickName != kMoveStick) return;
  VirtualJoystick* stick = joystick_.get();
  Animator* a = animator_.get();
  const float y = move.axis.y;
  // The size of y alone picks the step: 0.3 gives the speeds 50 and 5, while -0.7 gives 70 and 10.
  // A y of exactly 0, such as a pure sideways push, passes neither test and changes nothing.
  if (y != 0 && std::fabs(y) < 0.5f) {
    if (a) {
      a->setBool(kFastRun, false);
      a->setBool(kRun, true);
    }
    if (stick) stick->speed = {50, 5};
  }
  if (std::fabs(y) >= 0.5f) {
    if (stick) stick->speed = {70, 10};
    if (a) {
      a->setBool(kFastRun, false);
      a->setBool(kRun, true);
    }
  }
}

void JoystickEvent::onMoveEnd(const JoystickMove& move) {
  if (move.joystickName != kMoveStick) return;
  if (Animator* a = animator_.get()) {
    a->setBool(kRun, false);
    a->setBool(kFastRun, false);
  }
}

void JoystickEvent::describe(Describer<JoystickEvent>& d) { SD_FIELD(d, isJumping); }
SD_REGISTER_COMPONENT(JoystickEvent);

}  // namespace sd
