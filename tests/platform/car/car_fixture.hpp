#pragma once
// A flat road and cars built in code, stepped one fixed step per frame.
#include <string>

#include "platform/car/car_ai_control.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/saloon.hpp"

namespace sd::test {

constexpr float kDt = 1.0f / 60.0f;

struct CarWorld {
  CarWorld()
      : world(WorldConfig{"tests/fixtures/car/no-content"}), physics(world.addSystem<Physics>(world)) {}

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  float seconds(int frames) const { return static_cast<float>(frames) * kDt; }

  GameObject& box(std::string name, Vec3 position, Vec3 size) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
  // A flat road 4 km long (along +Z) and 600 m wide whose top is y = 0.
  GameObject& road() { return box("Road", {0, -0.5f, 1800}, {600, 1, 4000}); }

  // The saloon with a little angular drag and the handbrake on its rear (driven) wheels.
  CarController& car(std::string name, Vec3 position, float yaw = 0) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    CarController& c = makeSaloon(o);
    o.getComponent<Rigidbody>()->angularDrag = 0.1f;
    for (CarWheel& w : c.wheels) w.handbrake = w.drive;
    return c;
  }

  // A route object whose children are the given waypoints (y = 0).
  GameObject& route(std::string name, std::initializer_list<Vec2> points) {
    GameObject& r = world.createObject(std::move(name));
    int i = 0;
    for (Vec2 p : points) {
      GameObject& w = world.createObject("Waypoint" + std::to_string(i++));
      w.transform().setParent(&r.transform());
      w.transform().setPosition({p.x, 0, p.y});
    }
    return r;
  }
  CarAIControl& driver(CarController& car, GameObject& route) {
    auto& ai = car.gameObject().addComponent<CarAIControl>();
    ai.route = &route;
    return ai;
  }

  World world;
  Physics& physics;
};

}  // namespace sd::test
