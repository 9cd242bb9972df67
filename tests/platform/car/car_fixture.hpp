#pragma once
// A flat road and cars built in code, stepped one fixed step per frame.
#include <string>

#include "platform/car/car_ai_control.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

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

  // A 1200 kg saloon with rear-wheel drive, its wheel mounts inside its body.
  CarController& car(std::string name, Vec3 position, float yaw = 0) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    auto& shell = o.addComponent<BoxCollider>();
    shell.size = {1.8f, 0.6f, 4.2f};
    shell.center = {0, 0.55f, 0};
    auto& body = o.addComponent<Rigidbody>();
    body.mass = 1200;
    body.angularDrag = 0.1f;
    auto& c = o.addComponent<CarController>();
    for (float z : {1.35f, -1.35f})
      for (float x : {-0.8f, 0.8f}) {
        CarWheel w;
        w.position = {x, 0.5f, z};
        w.steer = z > 0;
        w.drive = z < 0;
        w.handbrake = z < 0;
        c.wheels.push_back(w);
      }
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
