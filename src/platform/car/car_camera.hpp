#pragma once
// The car package's camera: a chase view behind the followed car, or a view from high above
// it. It follows `target`, or the player's current car when no target is set.
#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class CarController;

enum class CarCameraMode { ThirdPerson, TopDown };
SD_NAMED_ENUM(CarCameraMode, "ThirdPerson", "TopDown");

class CarCamera : public Component {
 public:
  Handle<GameObject> target;
  CarCameraMode mode = CarCameraMode::ThirdPerson;
  float distance = 7;        // metres behind the car
  float height = 2.6f;       // metres above it
  float lookHeight = 1;      // the point looked at, above the car's origin
  float topDownHeight = 28;  // metres above the car in the top-down view
  float followRate = 6;      // per second: how fast the camera closes on its place

  void setMode(CarCameraMode m) { mode = m; }
  void SetThirdPerson() { mode = CarCameraMode::ThirdPerson; }
  void SetTopDown() { mode = CarCameraMode::TopDown; }

  static void describe(Describer<CarCamera>& d);

 protected:
  void lateUpdate() override;
};

// The scene's record of the player's vehicle, for settings panels and the package's camera.
class CarSceneManager : public Component {
 public:
  Handle<CarController> activePlayerVehicle;

  static void describe(Describer<CarSceneManager>& d);

 protected:
  void start() override;
};

}  // namespace sd
