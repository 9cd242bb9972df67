#pragma once
// The on-screen stick. A finger that presses inside the joystick's rectangle holds it; the axis
// pair is the finger's offset from the rectangle's centre over half its smaller side, each
// -1..1 (length at most 1, nothing inside the dead zone). While held off centre the joystick
// drives the transforms its axes are set up for, raises move events every frame, and on
// release raises one move-end event.
//
// Each axis can translate its transform along a direction or turn it about one, in the
// transform's own axes or the world's, by the axis value times its `speed` entry per second
// (units or degrees). A transform with a character controller moves through the controller.
//
// `touchId` is the finger that holds the stick, -1 when none. Setting it to -1 drops a held
// finger: the stick centres and ends its move, and that finger is ignored until it lifts (code
// does this before hiding the joystick, so no input stays stuck).
#include <string>
#include <string_view>

#include "platform/core/enum_codec.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/pointer_target.hpp"

namespace sd {

class CharacterController;
class RectTransform;

enum class JoystickAction { None, Translate, Rotate };
SD_NAMED_ENUM(JoystickAction, "None", "Translate", "Rotate");

struct JoystickMove {
  std::string_view joystickName;
  Vec2 axis;
};

class VirtualJoystick : public PointerTarget {
 public:
  static void describe(Describer<VirtualJoystick>& d);

  std::string joystickName = "VirtualJoystick";
  Vec2 speed{1, 1};
  int touchId = -1;
  float deadZone = 0.1f;

  Handle<GameObject> xAxisTransform;
  JoystickAction xAxisAction = JoystickAction::None;
  Vec3 xAxisDirection{0, 1, 0};
  bool xAxisLocal = true;
  Handle<GameObject> yAxisTransform;
  JoystickAction yAxisAction = JoystickAction::None;
  Vec3 yAxisDirection{0, 0, 1};
  bool yAxisLocal = true;

  // The stick's knob, moved with the finger inside the joystick (optional).
  Handle<RectTransform> thumb;

  Signal<const JoystickMove&> onMove;
  Signal<const JoystickMove&> onMoveEnd;

  float axisX() const { return axis_.x; }
  float axisY() const { return axis_.y; }
  bool held() const { return heldFinger_ >= 0; }

  bool hitByRect() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { release(); }

 protected:
  void lateUpdate() override;
  void onDisable() override { release(); }

 private:
  struct Drive {
    Handle<GameObject> cachedFor;  // the target the controller below was looked up for
    Handle<CharacterController> controller;
  };
  void follow(Vec2 screenPoint);
  void release();
  void drive(Drive& cache, const Handle<GameObject>& target, JoystickAction action, Vec3 direction,
             bool local, float amount);

  Vec2 axis_;
  int heldFinger_ = -1;
  Drive xDrive_, yDrive_;
};

}  // namespace sd
