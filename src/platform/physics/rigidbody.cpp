/*
 * Gives scripts a simulated Bullet body to work with: reading and setting its velocities, pushing
 * it and asking for a pose. Enabling the component hands it to the physics space of its scene and
 * disabling it takes it out again; while record_ is null, getters return zero or null and the
 * other calls do nothing. Calls that change the Bullet body first have the space apply the
 * component's settings, whereas pose targets are just stored in the record.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {

Vec3 Rigidbody::velocity() const { return record_ ? toVec(record_->body->getLinearVelocity()) : Vec3{}; }

Vec3 Rigidbody::angularVelocity() const {
  return record_ ? toVec(record_->body->getAngularVelocity()) : Vec3{};
}

btRigidBody* Rigidbody::bulletBody() const {
  if (!record_) return nullptr;
  space_->applyBodySettings(*record_);  // the mass and constraints set this frame hold already
  return record_->body.get();
}

Vec3 Rigidbody::centerOfMass() const { return record_ ? record_->centerOfMass : Vec3{}; }

void Rigidbody::setVelocity(Vec3 v) {
  if (!record_) return;
  space_->applyBodySettings(*record_);  // constraints set this frame hold already
  btRigidBody& body = *record_->body;
  // The factor scales each axis, so a frozen one gets no speed: with a factor of (1, 0, 1), a
  // velocity of (3, 4, 5) becomes (3, 0, 5).
  body.setLinearVelocity(bt(v) * body.getLinearFactor());
  body.activate(true);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!record_) return;
  space_->applyBodySettings(*record_);
  btRigidBody& body = *record_->body;
  body.setAngularVelocity(bt(w) * body.getAngularFactor());
  body.activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!record_) return;
  space_->applyBodySettings(*record_);
  if (record_->kinematic) return;  // only scripts move a kinematic body
  btRigidBody& body = *record_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(bt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying by it first cancels out: a mass of 2
      // and an acceleration of 3 give a force of 6, and 3 again.
      body.applyCentralForce(bt(force * record_->mass));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(bt(force));
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(bt(force * record_->mass));
      break;
  }
  body.activate(true);
}

void Rigidbody::addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!record_) return;
  space_->applyBodySettings(*record_);
  if (record_->kinematic) return;
  const Vec3 at = space_->bodyClosestPoint(*record_, position);
  const float distance = (at - position).length();
  if (radius > 0 && distance > radius) return;
  // With a radius of 10 and a distance of 4 the push keeps 0.6 of its force.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  const Vec3 from = position - Vec3::up() * upwardsModifier;
  Vec3 direction = (at - from).normalized();
  // The closest point can coincide with the origin of the push and leave no direction; the centre
  // of mass is tried next, then straight up.
  if (direction == Vec3{}) direction = (space_->bodyCenterOfMass(*record_) - from).normalized();
  if (direction == Vec3{}) direction = Vec3::up();
  addForce(direction * (force * falloff), mode);
}

void Rigidbody::movePosition(Vec3 position) {
  if (!record_) return;
  record_->hasTargetPosition = true;
  record_->targetPosition = position;
}

void Rigidbody::moveRotation(Quat rotation) {
  if (!record_) return;
  record_->hasTargetRotation = true;
  record_->targetRotation = rotation.normalized();
}

void Rigidbody::onEnable() {
  if (Physics* physics = world().system<Physics>()) physics->spaceFor(*gameObject().scene()).addBody(*this);
}

void Rigidbody::onDisable() {
  if (space_) space_->removeBody(*this);
}

void Rigidbody::describe(Describer<Rigidbody>& d) {
  SD_FIELD(d, mass);
  SD_FIELD(d, drag);
  SD_FIELD(d, angularDrag);
  SD_FIELD(d, useGravity);
  SD_FIELD(d, isKinematic);
  SD_FIELD(d, constraints);
}

SD_REGISTER_COMPONENT(Rigidbody);

}  // namespace sd
