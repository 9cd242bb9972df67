/*
 * Applies the scene's steering and gear choices at start and lets the panel's buttons change them
 * while playing. Steering goes to the world's MobileCarControls, gears to the active car found
 * through CarSceneManager. The buttons leave controlMode and gearMode as they are, so those two
 * fields keep describing the starting choice.
 */
#include "vehicles/car_control_settings.hpp"

#include "platform/car/car_camera.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/car/car_controls.hpp"
#include "platform/core/world.hpp"
#include "story/show.hpp"

namespace sd {

namespace {
constexpr double kSemiAutoDelay = 0.1;  // seconds: the player's car is registered by then

using story::show;
}  // namespace

void CarControlTypeFull::start() {
  show(controltypepanel, false);
  applyControlMode(controlMode);
  // Automatic mode only hides the shift control; the car's own semiAutoGear value is not touched
  // at start.
  if (gearMode == GearMode::Auto) {
    show(Gear, false);
  } else {
    show(Gear, true);
    invoke(&CarControlTypeFull::semiAutoLater, kSemiAutoDelay);
  }
}

void CarControlTypeFull::applyControlMode(ControlMode mode) {
  // Indexed by the value of ControlMode, so the order must match that enum: Tilt is 1 and picks
  // Gyro.
  static constexpr MobileControlType kTypes[] = {MobileControlType::TouchScreen, MobileControlType::Gyro,
                                                 MobileControlType::SteeringWheel};
  MobileCarControls::setControlType(world(), kTypes[static_cast<int>(mode)]);
}

void CarControlTypeFull::setSemiAutoGear(bool on) {
  auto* manager = world().findObjectOfType<CarSceneManager>();
  // With no manager or no active car the request is dropped, not kept for later.
  if (CarController* car = manager ? manager->activePlayerVehicle.get() : nullptr) car->semiAutoGear = on;
}

void CarControlTypeFull::Settingbtn() { show(controltypepanel, true); }
void CarControlTypeFull::Select_ControlMode() { show(controltypepanel, true); }

void CarControlTypeFull::UseTouchMode() {
  applyControlMode(ControlMode::Touch);
  show(controltypepanel, false);
}
void CarControlTypeFull::UseTiltMode() {
  applyControlMode(ControlMode::Tilt);
  show(controltypepanel, false);
}
void CarControlTypeFull::UseSteeringMode() {
  applyControlMode(ControlMode::Steering);
  show(controltypepanel, false);
}
// The gear choices switch only the shift control and leave the settings panel open, unlike the
// steering choices.
void CarControlTypeFull::UseAutoGear() {
  setSemiAutoGear(false);
  show(Gear, false);
}
void CarControlTypeFull::UseSemiAutoGear() {
  setSemiAutoGear(true);
  show(Gear, true);
}

void CarControlTypeFull::describe(Describer<CarControlTypeFull>& d) {
  SD_FIELD(d, controlMode);
  SD_FIELD(d, gearMode);
  SD_FIELD(d, controltypepanel);
  SD_FIELD(d, Gear);
  SD_OP(d, Settingbtn);
  SD_OP(d, Select_ControlMode);
  SD_OP(d, Select_GearMode);
  SD_OP(d, UseTouchMode);
  SD_OP(d, UseTiltMode);
  SD_OP(d, UseSteeringMode);
  SD_OP(d, UseAutoGear);
  SD_OP(d, UseSemiAutoGear);
}
SD_REGISTER_COMPONENT(CarControlTypeFull);

}  // namespace sd
