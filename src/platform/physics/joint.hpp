#pragma once
// Joints hold two bodies together at an anchor: a cone-twist joint (a shoulder, a hip, a neck:
// the connected part swings within a cone about the joint's axis and twists a little about it)
// and a hinge (an elbow, a knee: one axis, between two angles). The joint sits on one body's
// object and names the other body; it holds the placement the two have when it is first made.
//
// Bullet keeps the constraint; the joint makes it once both bodies are simulated and drops it
// whenever either body leaves the simulation (disabled, destroyed, its scene unloading), making
// it again when both are back. Collisions between the two joined bodies are off.
#include <memory>

#include "platform/core/reflect.hpp"

class btTypedConstraint;
class btDiscreteDynamicsWorld;

namespace sd {

class Rigidbody;
class Physics;

class Joint : public Component {
 public:
  // Bullet's constraint stays an incomplete type here: only joint.cpp includes Bullet.
  struct ConstraintDeleter {
    void operator()(btTypedConstraint* c) const;
  };
  using Constraint = std::unique_ptr<btTypedConstraint, ConstraintDeleter>;

  static void describe(Describer<Joint>& d);
  ~Joint() override;

  Handle<Rigidbody> connectedBody;
  Vec3 anchor;         // the joint's point, in this object's frame
  Vec3 axis{1, 0, 0};  // the twist or hinge axis, in this object's frame
  bool enableCollision = false;

  // The angles of the connected body about the joint now, in degrees (for checks and tests):
  // swing away from the axis, twist about it; a hinge reports its angle as the twist and the
  // tilt of the two hinge axes as the swing.
  struct Angles {
    float swing = 0, twist = 0;
  };
  Angles currentAngles() const;
  bool made() const { return constraint_ != nullptr; }

  // Called by the physics service before each step; makes the constraint when it can.
  void sync();
  // Called by the physics space before a body of this joint leaves the simulation.
  void release();

 protected:
  Joint() = default;
  void onEnable() override;
  void onDisable() override;
  virtual Constraint make(Rigidbody& self, Rigidbody& other) = 0;

 private:
  Constraint constraint_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  Physics* physics_ = nullptr;
};

class ConeTwistJoint final : public Joint {
 public:
  static void describe(Describer<ConeTwistJoint>& d);
  float swingLimit = 45;  // degrees away from the axis
  float twistLimit = 20;  // degrees either way about the axis

 protected:
  Constraint make(Rigidbody& self, Rigidbody& other) override;
};

class HingeJoint final : public Joint {
 public:
  static void describe(Describer<HingeJoint>& d);
  float lowLimit = -5;    // degrees about the axis
  float highLimit = 140;  // degrees

 protected:
  Constraint make(Rigidbody& self, Rigidbody& other) override;
};

}  // namespace sd
