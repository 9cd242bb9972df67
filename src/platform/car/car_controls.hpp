#pragma once
// The player's driving: the keyboard and the car package's on-screen driving controls.
//
// `MobileCarControls` sits on the driving-controls canvas. Its buttons (`CarControlButton`:
// gas, brake, left, right, hand brake, gear up and down) are held while a finger is on them;
// how it steers follows the run's control type: the left and right buttons, tilting the
// device (the input axis "Tilt", -1..1), or the on-screen `SteeringWheel`. It shows the group
// of the chosen type and hides the others.
//
// `CarUserControl` sits on the player's car and writes its inputs every frame from the keyboard
// axes and buttons and from the on-screen controls, but only while those controls' canvas is
// enabled: that canvas is on exactly while the player drives. A car without controls assigned
// always takes the keyboard.
#include <string>
#include <vector>

#include "platform/car/car_run.hpp"
#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/pointer_target.hpp"

namespace sd {

class Canvas;
class CarController;

SD_NAMED_ENUM(MobileControlType, "TouchScreen", "Gyro", "SteeringWheel");

enum class CarControl { Gas, Brake, Left, Right, Handbrake, GearUp, GearDown };
SD_NAMED_ENUM(CarControl, "Gas", "Brake", "Left", "Right", "Handbrake", "GearUp", "GearDown");

class CarControlButton : public PointerTarget {
 public:
  CarControl control = CarControl::Gas;
  bool pressed() const { return finger_ >= 0; }

  bool hitByRect() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { finger_ = -1; }

  static void describe(Describer<CarControlButton>& d);

 protected:
  void onDisable() override { finger_ = -1; }

 private:
  int finger_ = -1;
};

// A wheel turned by dragging around its centre; springs back to straight when let go.
class SteeringWheel : public PointerTarget {
 public:
  float maxAngle = 180;     // degrees of turn for a full lock
  float returnSpeed = 540;  // degrees per second back to straight when let go
  float angle = 0;          // degrees, positive to the right

  float value() const { return std::clamp(angle / maxAngle, -1.0f, 1.0f); }
  bool hitByRect() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { finger_ = -1; }

  static void describe(Describer<SteeringWheel>& d);

 protected:
  void update() override;
  void onDisable() override { finger_ = -1; }

 private:
  int finger_ = -1;
  Vec2 last_;
};

class MobileCarControls : public Component {
 public:
  Handle<GameObject> touchSteering;  // the left and right buttons
  Handle<GameObject> steeringWheel;  // the wheel's object
  Handle<GameObject> gearButtons;    // shown only for a semi-automatic gearbox
  std::string tiltAxis = "Tilt";

  // The run's control type (touch buttons by default).
  static MobileControlType controlType(World& world);
  static void setControlType(World& world, MobileControlType type);

  // What the controls ask for now: -1..1, -1..1 (left negative), and the hand brake.
  float throttle() const;
  float steer() const;
  bool handbrake() const;

  static void describe(Describer<MobileCarControls>& d);

 protected:
  void start() override;
  void update() override;

 private:
  bool held(CarControl c) const;
  std::vector<Handle<CarControlButton>> buttons_;
  Handle<SteeringWheel> wheel_;
  int shownType_ = -1;
  int shownGears_ = -1;
};

class CarUserControl : public Component {
 public:
  Handle<Canvas> controls;  // the on-screen driving controls' canvas
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string handbrakeButton = "Jump";
  std::string gearUpKey = "e";
  std::string gearDownKey = "q";

  static void describe(Describer<CarUserControl>& d);

 protected:
  void start() override;
  void onEnable() override;
  void update() override;

 private:
  Handle<CarController> car_;
  Handle<MobileCarControls> mobile_;
  bool driving_ = false;
};

}  // namespace sd
