/*
 * Eases the camera in lateUpdate towards a place behind or above the followed object, reading the
 * mode afresh each frame. At start the scene component puts its vehicle into the shared
 * current-car record, which the camera falls back on.
 */
#include "platform/car/car_camera.hpp"

#include <cmath>

#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"

namespace sd {

void CarCamera::lateUpdate() {
  GameObject* followed = target.get();
  if (!followed)
    if (CarController* car = CarController::current(world())) followed = &car->gameObject();
  if (!followed) return;
  const Transform& t = followed->transform();
  Transform& self = transform();
  const Vec3 p = t.position();
  // The exponential makes the glide towards a fixed place independent of frame rate: at rate 6,
  // one 0.1 s frame covers 45% of the gap, as do two of 0.05 s.
  const float blend = 1 - std::exp(-followRate * time().deltaTime);
  if (mode == CarCameraMode::TopDown) {
    Vec3 ahead = t.forward();
    ahead.y = 0;
    // A car pointing straight up or down has no flat heading to normalise, so the world's forward
    // stands in.
    if (ahead.lengthSquared() < 1e-6f) ahead = Vec3::forward();
    self.setPosition(lerp(self.position(), p + Vec3::up() * topDownHeight, blend));
    self.setRotation(Quat::lookRotation(-Vec3::up(), ahead.normalized()));
    return;
  }
  Vec3 back = -t.forward();
  back.y = 0;
  back = back.lengthSquared() > 1e-6f ? back.normalized() : -Vec3::forward();
  const Vec3 place = p + back * distance + Vec3::up() * height;
  self.setPosition(lerp(self.position(), place, blend));
  self.lookAt(p + Vec3::up() * lookHeight);
}

void CarCamera::describe(Describer<CarCamera>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, mode);
  SD_FIELD(d, distance);
  SD_FIELD(d, height);
  SD_FIELD(d, lookHeight);
  SD_FIELD(d, topDownHeight);
  SD_FIELD(d, followRate);
  SD_OP(d, SetThirdPerson);
  SD_OP(d, SetTopDown);
}
SD_REGISTER_COMPONENT(CarCamera);

void CarSceneManager::start() {
  if (CarController* car = activePlayerVehicle.get()) CarController::setCurrent(world(), car);
}

void CarSceneManager::describe(Describer<CarSceneManager>& d) { SD_FIELD(d, activePlayerVehicle); }
SD_REGISTER_COMPONENT(CarSceneManager);

}  // namespace sd
