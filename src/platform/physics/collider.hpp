#pragma once
// Colliders give scene objects their shapes for collisions, triggers and queries. A collider on
// an object with a Rigidbody, or below one, moves with that body; any other collider stands
// where its transform puts it, and follows the transform when scripts move or teleport it.
//
// A trigger stops nothing and reports onTriggerEnter / onTriggerExit instead. Contacts with a
// trigger come from every collider whose layer collides with the trigger's, except that two
// colliders that never moved (no body, no controller, never moved by a script) do not meet.
//
// Fields changed after the collider was added (its size, isTrigger, centre...) take effect at the
// next fixed step; an object whose components are added while it is inactive comes to life with
// its fields already set.
#include "platform/core/component.hpp"
#include "platform/physics/shapes.hpp"

namespace sd {

class PhysicsSpace;
class Rigidbody;

// The dimensions the shape kinds read; unused members stay at their defaults.
struct ColliderDimensions {
  Vec3 size;          // box, full edge lengths
  float radius = 0;   // sphere, capsule
  float height = 0;   // capsule, total height including the caps
  int direction = 1;  // capsule axis: 0 = X, 1 = Y, 2 = Z (local)
  constexpr bool operator==(const ColliderDimensions&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // the shape's centre in the object's local space

  // The enabled body that moves this collider, or null.
  Rigidbody* attachedRigidbody() const;
  // The shape at the object's placement now, in world space.
  WorldShape worldShape() const;

  static void describe(Describer<Collider>& d);

 protected:
  // A controller's capsule stands upright whatever its object's rotation, and is never a trigger.
  explicit Collider(ShapeKind kind, bool controller = false) : kind_(kind), controller_(controller) {}
  void onEnable() override;
  void onDisable() override;
  virtual ColliderDimensions dimensions() const = 0;
  PhysicsSpace* space() const { return space_; }

 private:
  ShapeKind kind_;
  bool controller_;
  bool moved_ = false;             // a script has moved it: it counts as a mover from then on
  PhysicsSpace* space_ = nullptr;  // null while the collider is not simulated
  uint32_t slot_ = 0;
  friend class PhysicsSpace;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}
  Vec3 size = Vec3::one();
  static void describe(Describer<BoxCollider>& d);

 protected:
  ColliderDimensions dimensions() const override { return {size, 0, 0, 1}; }
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}
  float radius = 0.5f;
  static void describe(Describer<SphereCollider>& d);

 protected:
  ColliderDimensions dimensions() const override { return {{}, radius, 0, 1}; }
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;  // total, caps included
  int direction = 1;    // 0 = X, 1 = Y, 2 = Z
  static void describe(Describer<CapsuleCollider>& d);

 protected:
  ColliderDimensions dimensions() const override { return {{}, radius, height, direction}; }
};

// The world shape of a collider of `kind` with `dims`, centred at `center` (local) on an object
// placed at (position, rotation, scale). Scale stretches box edges per axis; a sphere takes the
// largest scale, a capsule the largest across its axis for its radius.
WorldShape placeShape(ShapeKind kind, const ColliderDimensions& dims, Vec3 center, Vec3 position,
                      Quat rotation, Vec3 scale, bool upright);

}  // namespace sd
