#pragma once
// A body that the simulation moves: gravity, forces, collisions. Its object's colliders (and
// those of its children that have no body of their own) are its shape. A dynamic body writes
// its pose into its transform after each physics step; a kinematic body follows its transform
// (or movePosition / moveRotation) and pushes dynamic bodies without being pushed.
#include "platform/core/component.hpp"
#include "platform/math/quat.hpp"

class btRigidBody;

namespace sd {

class PhysicsSpace;
struct BodyRecord;

// Axes on which the simulation may not move or turn the body (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool frozen(RigidbodyConstraints c, RigidbodyConstraints axis) {
  return (static_cast<int>(c) & static_cast<int>(axis)) != 0;
}

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1;  // kilograms
  float drag = 0;  // linear damping, per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A push away from `position`, `force` strong at the centre and falling off linearly to
  // nothing at `radius` (measured to the nearest point of the body's colliders); none beyond
  // it. The push comes from `upwardsModifier` below the centre, which tilts it upwards. A
  // radius of 0 pushes at full strength at any distance.
  void addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Where the body is to be after the next step (a kinematic body moves there; a dynamic one
  // is placed there).
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);

  // For engine packages that drive a body with Bullet's own tools (the car package's raycast
  // vehicle): the simulated body, null while this one is not simulated. The pointer changes
  // when the body leaves the simulation and comes back, so callers look it up every step.
  btRigidBody* bulletBody() const;
  // The centre of mass from the object's origin, in the object's rotated frame (Bullet's body
  // frame sits there).
  Vec3 centerOfMass() const;

  static void describe(Describer<Rigidbody>& d);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  PhysicsSpace* space_ = nullptr;
  BodyRecord* record_ = nullptr;  // null while the body is not simulated
  friend class PhysicsSpace;
  friend class Joint;
};

}  // namespace sd
