/*
 * Gives physics tests a world with the Physics system added, helpers that place objects with
 * colliders in it, and a component that records contact events as text. A test builds its scene
 * through PhysicsWorld, calls step() to advance it, then queries physics or reads the log it
 * handed to ContactLog.
 */
#pragma once
// Small physics scenes built in code and stepped one fixed step per frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd::test {

constexpr float kDt = 1.0f / 60.0f;

struct PhysicsWorld {
  explicit PhysicsWorld(std::filesystem::path content = "tests/fixtures/physics/no-content")
      : world(WorldConfig{std::move(content)}), physics(world.addSystem<Physics>(world)) {}

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }

  GameObject& object(std::string name, Vec3 position) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    return o;
  }
  GameObject& box(std::string name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& o = object(std::move(name), position);
    // The object is already live when the collider is added, so the fields set below reach the
    // physics only at the next step; step before querying.
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  GameObject& sphere(std::string name, Vec3 position, float radius, bool trigger = false) {
    GameObject& o = object(std::move(name), position);
    auto& c = o.addComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return o;
  }
  // A floor whose top face is y = 0.
  GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
  CharacterController& controller(std::string name, Vec3 position) {
    return object(std::move(name), position).addComponent<CharacterController>();
  }

  // Must stay declared before physics: members are initialised in this order, and physics is made
  // from world.
  World world;
  Physics& physics;
};

// Writes each contact its object hears of: "enter Other", "exit Other", "hit Other".
class ContactLog : public Component {
 public:
  // The log stays the caller's and must outlive this component.
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  std::function<void(Collider& other)> onEnter;  // runs after the entry is written

  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    // Calling an empty std::function would throw, so tests that set no callback skip it.
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(const Collision& c) override {
    note("hit", *c.collider);
    // Keeps the latest hit only; earlier ones survive just as log lines.
    lastCollision = c;
  }
  Collision lastCollision;

 private:
  void note(const char* what, Collider& other) {
    log_->push_back(std::string(what) + " " + other.gameObject().name);
  }
  std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

}  // namespace sd::test
