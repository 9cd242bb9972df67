#pragma once
// The tests' car: a 1200 kg saloon whose 1.8 x 0.6 x 4.2 m body sits 0.55 m up on four wheels,
// their mounts 0.5 m up inside it, 0.8 m either side and 1.35 m ahead and behind; the front
// wheels steer, the rear ones drive. Only a header: the programs that include it link the car
// package and physics.
#include "platform/car/car_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd::test {

// Makes `o` the saloon: its body, its rigid body and its controller, which it returns.
inline CarController& makeSaloon(GameObject& o) {
  auto& shell = o.addComponent<BoxCollider>();
  shell.size = {1.8f, 0.6f, 4.2f};
  shell.center = {0, 0.55f, 0};
  o.addComponent<Rigidbody>().mass = 1200;
  auto& car = o.addComponent<CarController>();
  for (float z : {1.35f, -1.35f})
    for (float x : {-0.8f, 0.8f}) {
      CarWheel w;
      w.position = {x, 0.5f, z};
      w.steer = z > 0;
      w.drive = z < 0;
      car.wheels.push_back(w);
    }
  return car;
}

}  // namespace sd::test
