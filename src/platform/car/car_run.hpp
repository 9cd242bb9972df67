#pragma once
// The car package's run-wide values: the player's current car and how the on-screen driving
// controls steer. They keep their values across scene loads and start fresh with each world.
#include "platform/core/handle.hpp"

namespace sd {

class CarController;

// How the on-screen controls steer: buttons, tilting the device, or a wheel on the screen.
enum class MobileControlType { TouchScreen, Gyro, SteeringWheel };

struct CarRun {
  Handle<CarController> current;
  MobileControlType controlType = MobileControlType::TouchScreen;
};

}  // namespace sd
