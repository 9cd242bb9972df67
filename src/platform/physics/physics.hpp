#pragma once
// The physics service: one simulated space per loaded scene (on Bullet), stepped once per fixed
// step, with ray casts and overlap queries over the spaces of every loaded scene.
//
// After each step the contacts of the step are compared with those of the step before, and each
// new or ended pair is delivered once, to the enabled components of both objects (and of the
// object of a body whose child collider it is): onTriggerEnter and onTriggerExit for pairs with
// a trigger, onCollisionEnter for colliding pairs. Delivery happens after the step, outside
// Bullet, in a fixed order (the older collider's side first), and a handler may destroy or
// disable anything: once either collider of a pair is destroyed, nothing more of that pair is
// delivered, and it ends silently; a disabled or deactivated collider ends its pairs with an exit
// at the next step.
//
// Transforms moved by scripts reach the simulation at the next fixed step; character controller
// moves are seen by queries at once.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/core/tag.hpp"
#include "platform/math/vec.hpp"
#include "platform/physics/layers.hpp"

namespace sd {

class World;
class Scene;
class GameObject;
class Collider;
class PhysicsSpace;
class Joint;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point, normal;
  float distance = 0;
};

// What a query keeps: colliders on a layer of the mask whose object's tag is in `tags` (every tag
// when the set is empty), and triggers only when asked for. The index skips whatever cannot
// pass, so a query for a few tags costs what it finds, not what stands around.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  TagSet tags;
  bool hitTriggers = false;
};

// What one side of a new collision learns about the other.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Vec3 point;
  Vec3 normal;            // pointing from the other collider towards this one
  Vec3 relativeVelocity;  // this side's velocity minus the other's
};

// A contact change found in a step, waiting for delivery.
struct ContactEvent {
  enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  Handle<Collider> a, b;
  Vec3 point, normal, relativeVelocity;  // collisions: normal from b towards a, velocity a - b
};

class Physics : public Subsystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(World& world);
  ~Physics() override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // The layer collision matrix (symmetric); every pair of layers collides unless content or a
  // call says otherwise.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;
  // The layers that colliders on `layer` collide with.
  uint32_t collisionMask(int layer) const { return collisionMasks_[static_cast<unsigned>(layer) & 31u]; }

  // The nearest collider hit by the ray from `origin` along `direction`. Colliders whose layer
  // is not in the mask, and triggers unless asked for, are not hit; neither is a collider the
  // ray starts in.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                    uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const QueryFilter& filter);
  // Every collider the ray hits, nearest first; `out` is cleared and refilled.
  void raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                  uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
  void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                  std::vector<RaycastHit>& out);
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

  // Every collider whose shape touches the sphere (exact shapes, not bounding boxes), once, in
  // a stable order: scene by scene, big shapes first, then by place; the same scene history
  // gives the same order. `out` is cleared and refilled, so a caller that keeps its vector
  // does not allocate once it has grown.
  void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                     bool hitTriggers = false);
  // The same, keeping only what passes the filter: overlapSphere(p, 15, {.tags = {tags::Player}}, out).
  void overlapSphere(Vec3 center, float radius, const QueryFilter& filter, std::vector<Collider*>& out);
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = false);

  void fixedStep(float dt) override;
  void sceneUnloading(Scene& scene) override;

  // --- used by the physics components ---------------------------------------------------------
  World& world() const { return world_; }
  PhysicsSpace& spaceFor(Scene& scene);
  // An exit owed for a pair whose collider left the simulation; delivered at the next step.
  void queueEvent(const ContactEvent& e) { pending_.push_back(e); }
  // Enabled joints, made into constraints before each step once both their bodies are simulated.
  void addJoint(Joint& j) { joints_.push_back(&j); }
  void removeJoint(Joint& j) { std::erase(joints_, &j); }

 private:
  void deliver(const ContactEvent& e);

  World& world_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t collisionMasks_[kLayerCount];
  std::vector<std::unique_ptr<PhysicsSpace>> spaces_;  // in the order their scenes came
  std::vector<ContactEvent> pending_, events_;
  std::vector<RaycastHit> rayScratch_;
  std::vector<Joint*> joints_;
};

}  // namespace sd
