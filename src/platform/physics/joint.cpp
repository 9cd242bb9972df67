#include "platform/physics/joint.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_space.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180;
constexpr int kJointSolverIterations = 30;
// A ragdoll's joints join parts of unequal mass (a 1.5 kg forearm to a 15 kg torso) that land
// jammed under each other and against walls. With Bullet's own factors a hinge corrects 20% of
// its axis error and 6% of its limit error per step, a cone-twist 30% of its limit error, and
// in that tangle an elbow came to rest 10-25 degrees out of its range or off its axis. Each
// joint's rows are corrected at 80% per step and solved with twice the space's passes (the
// extra passes cost only the joints, not every contact in the space).
constexpr float kJointErrorReduction = 0.8f;
constexpr int kJointOwnIterations = 2 * kJointSolverIterations;

// The joint's frame in world space: at the anchor, its X axis along the joint's axis.
btTransform jointFrame(const Transform& t, Vec3 anchor, Vec3 axis) {
  const Vec3 worldAxis = (t.rotation() * axis).normalized();
  const btQuaternion turn = shortestArcQuat(btVector3(1, 0, 0), bt(worldAxis).normalized());
  return btTransform(turn, bt(t.transformPoint(anchor)));
}
}  // namespace

void Joint::ConstraintDeleter::operator()(btTypedConstraint* c) const { delete c; }

Joint::~Joint() { release(); }

void Joint::onEnable() {
  physics_ = world().system<Physics>();
  if (physics_) physics_->addJoint(*this);
}

void Joint::onDisable() {
  release();
  if (physics_) physics_->removeJoint(*this);
  physics_ = nullptr;
}

void Joint::sync() {
  if (constraint_) return;
  Rigidbody* self = gameObject().getComponent<Rigidbody>();
  Rigidbody* other = connectedBody.get();
  if (!self || !other || self == other) return;
  if (!self->space_ || self->space_ != other->space_) return;  // not both simulated in one space
  btRigidBody* a = self->bulletBody();
  btRigidBody* b = other->bulletBody();
  if (!a || !b) return;
  constraint_ = make(*self, *other);
  constraint_->setUserConstraintPtr(this);
  constraint_->setOverrideNumSolverIterations(kJointOwnIterations);
  world_ = &self->space_->dynamics();
  // Chains of joined bodies of unequal mass (a ragdoll's torso and forearms) need more solver
  // passes than loose bodies to hold their joints; a space with joints gets them.
  btContactSolverInfo& solver = world_->getSolverInfo();
  solver.m_numIterations = std::max(solver.m_numIterations, kJointSolverIterations);
  // Thrown parts are small and fast: sweep them so they do not pass through walls.
  for (btRigidBody* body : {a, b}) {
    btVector3 lo, hi;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const btScalar r = 0.5f * std::min({size.x(), size.y(), size.z()});
    body->setCcdMotionThreshold(r);
    body->setCcdSweptSphereRadius(0.8f * r);
  }
  world_->addConstraint(constraint_.get(), !enableCollision);
}

void Joint::release() {
  if (!constraint_) return;
  if (world_) world_->removeConstraint(constraint_.get());
  constraint_.reset();
  world_ = nullptr;
}

Joint::Angles Joint::currentAngles() const {
  if (!constraint_) return {};
  btTypedConstraint& c = *constraint_;
  Angles out;
  if (auto* hinge = dynamic_cast<btHingeConstraint*>(&c)) {
    const btTransform fa = c.getRigidBodyA().getWorldTransform() * hinge->getAFrame();
    const btTransform fb = c.getRigidBodyB().getWorldTransform() * hinge->getBFrame();
    const btVector3 za = fa.getBasis().getColumn(2), zb = fb.getBasis().getColumn(2);
    out.swing = std::acos(std::clamp(za.dot(zb), btScalar(-1), btScalar(1))) / kDegToRad;
    out.twist = hinge->getHingeAngle() / kDegToRad;
    return out;
  }
  const auto& cone = static_cast<const btConeTwistConstraint&>(c);
  const btTransform fa = c.getRigidBodyA().getWorldTransform() * cone.getAFrame();
  const btTransform fb = c.getRigidBodyB().getWorldTransform() * cone.getBFrame();
  const btVector3 xa = fa.getBasis().getColumn(0), xb = fb.getBasis().getColumn(0);
  out.swing = std::acos(std::clamp(xa.dot(xb), btScalar(-1), btScalar(1))) / kDegToRad;
  // Undo the swing, then the twist is the turn of B's Y axis about the common X axis.
  const btQuaternion unswing = shortestArcQuat(xb.normalized(), xa.normalized());
  const btVector3 yb = quatRotate(unswing, fb.getBasis().getColumn(1));
  const btVector3 ya = fa.getBasis().getColumn(1), za = fa.getBasis().getColumn(2);
  out.twist = std::atan2(yb.dot(za), yb.dot(ya)) / kDegToRad;
  return out;
}

void Joint::describe(Describer<Joint>& d) {
  SD_FIELD(d, connectedBody);
  SD_FIELD(d, anchor);
  SD_FIELD(d, axis);
  SD_FIELD(d, enableCollision);
}

Joint::Constraint ConeTwistJoint::make(Rigidbody& self, Rigidbody& other) {
  btRigidBody& a = *self.bulletBody();
  btRigidBody& b = *other.bulletBody();
  const btTransform world = jointFrame(transform(), anchor, axis);
  auto* c = new btConeTwistConstraint(a, b, a.getWorldTransform().inverse() * world,
                                      b.getWorldTransform().inverse() * world);
  const float swing = std::clamp(swingLimit, 0.0f, 180.0f) * kDegToRad;
  c->setLimit(swing, swing, std::clamp(twistLimit, 0.0f, 180.0f) * kDegToRad, 1.0f, kJointErrorReduction);
  return Constraint(c);
}

void ConeTwistJoint::describe(Describer<ConeTwistJoint>& d) {
  d.inherit<Joint>();
  SD_FIELD(d, swingLimit);
  SD_FIELD(d, twistLimit);
}
SD_REGISTER_COMPONENT(ConeTwistJoint);

Joint::Constraint HingeJoint::make(Rigidbody& self, Rigidbody& other) {
  btRigidBody& a = *self.bulletBody();
  btRigidBody& b = *other.bulletBody();
  // Bullet's hinge turns about the frames' Z axis: turn the joint frame so Z is the axis.
  btTransform world = jointFrame(transform(), anchor, axis);
  world.setBasis(world.getBasis() * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)));
  auto* c = new btHingeConstraint(a, b, a.getWorldTransform().inverse() * world,
                                  b.getWorldTransform().inverse() * world);
  c->setLimit(std::min(lowLimit, highLimit) * kDegToRad, std::max(lowLimit, highLimit) * kDegToRad);
  c->setParam(BT_CONSTRAINT_ERP, kJointErrorReduction);  // its pivot, axis and (scaled by 0.3) limit rows
  return Constraint(c);
}

void HingeJoint::describe(Describer<HingeJoint>& d) {
  d.inherit<Joint>();
  SD_FIELD(d, lowLimit);
  SD_FIELD(d, highLimit);
}
SD_REGISTER_COMPONENT(HingeJoint);

}  // namespace sd
