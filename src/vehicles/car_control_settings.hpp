#pragma once
// The driving settings panel: how the on-screen driving controls steer (touch buttons, tilting,
// or a wheel on the screen) and whether the player's car shifts itself or semi-automatically.
// Nothing is saved: every scene start applies the scene's choices again.
#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

enum class ControlMode : int32_t { Touch = 0, Tilt = 1, Steering = 2 };
SD_NAMED_ENUM(ControlMode, "Touch", "Tilt", "Steering");
enum class GearMode : int32_t { Auto = 0, SemiAuto = 1 };
SD_NAMED_ENUM(GearMode, "Auto", "SemiAuto");

class CarControlTypeFull : public Component {
 public:
  static void describe(Describer<CarControlTypeFull>& d);

  ControlMode controlMode = ControlMode::Touch;
  GearMode gearMode = GearMode::Auto;
  Handle<GameObject> controltypepanel;
  Handle<GameObject> Gear;  // the gear-shift control, shown in semi-automatic mode

  void Settingbtn();
  void Select_ControlMode();
  void Select_GearMode() {}
  void UseTouchMode();
  void UseTiltMode();
  void UseSteeringMode();
  void UseAutoGear();
  void UseSemiAutoGear();

 protected:
  void start() override;

 private:
  void applyControlMode(ControlMode mode);
  void setSemiAutoGear(bool on);
  void semiAutoLater() { setSemiAutoGear(true); }
};

}  // namespace sd
