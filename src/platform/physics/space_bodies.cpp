// The bodies of a physics space: their shapes made of their colliders, their settings, and
// the placements passed between them and their transforms.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics_space.hpp"
#include "platform/physics/space_common.hpp"

namespace sd {

using namespace space;

namespace {

// The weight of a solid in the centre of mass. A capsule is its cylinder plus one whole sphere for
// the two ends: radius 1 and halfLength 1 give 6.28 + 4.19 = 10.47.
float volume(const WorldShape& s) {
  constexpr float k43Pi = 4.18879f;
  switch (s.kind) {
    case ShapeKind::Sphere:
      return k43Pi * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule:
      return kPi * s.radius * s.radius * 2 * s.halfLength + k43Pi * s.radius * s.radius * s.radius;
    case ShapeKind::Box:
      return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
  }
  return 0;
}

}  // namespace

// Walks from the collider's own object up to the root, so the nearest body wins. A Rigidbody
// without a record, or held by another space, is passed over and the walk goes on.
BodyRecord* PhysicsSpace::bodyFor(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (const Rigidbody* rb = t->gameObject().getComponent<Rigidbody>())
      if (rb->record_ && rb->space_ == this) return rb->record_;
  return nullptr;
}

// Links a collider to the body but does not build the body's shape: after a solid is attached the
// caller has to run rebuildBody, as addBody does.
void PhysicsSpace::attach(BodyRecord& b, uint32_t slot) {
  ColliderRecord& r = records_[slot];
  r.body = &b;
  r.motion = Motion::Body;
  b.attached.push_back(slot);
  // fixed(r) is worked out from the record, so the body and motion are set before the index entry
  // is refreshed.
  gridOf(r).setFilter(slot, layerBit(r.layer), r.tag, fixed(r));
  // A trigger keeps a collision object of its own and stays out of solids, so it adds neither
  // shape nor mass.
  if (r.trigger) {
    if (!r.object) makeObject(r);
    return;
  }
  // A solid takes part through the body's compound; keeping its own object too would put it in
  // twice.
  if (r.object) dropObject(r);
  b.solids.push_back(slot);
}

// Leaves the body's attached and solids lists alone: removeBodyRecord calls this while looping
// over attached, and erasing there would break the loop.
void PhysicsSpace::detach(uint32_t slot) {
  ColliderRecord& r = records_[slot];
  r.body = nullptr;
  r.motion = Motion::Moving;
  gridOf(r).setFilter(slot, layerBit(r.layer), r.tag, fixed(r));
  if (!r.object) makeObject(r);
}

// Bullet places a body by its centre of mass, so the frame is the transform's placement shifted by
// the rotated centerOfMass. writeBack takes the same offset off again.
btTransform PhysicsSpace::bodyFrame(const BodyRecord& b, Vec3 position, Quat rotation) const {
  return btTransform(bt(rotation), bt(position + rotation * b.centerOfMass));
}

void PhysicsSpace::addBody(Rigidbody& rb) {
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& b = *owned;
  b.owner = &rb;
  b.compound = std::make_unique<btCompoundShape>(false);
  // There is no motion state: placements pass through syncBody and writeBack instead. The mass of
  // 1 is replaced when rebuildBody runs below.
  b.body =
      std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.compound.get()));
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  // bodyFor recognises a Rigidbody by these two fields, so they must be set before the claiming
  // loop asks it.
  rb.space_ = this;
  rb.record_ = &b;
  bodies_.push_back(std::move(owned));
  // Claim the colliders below that have no nearer body, some perhaps from a body further up.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
    if (c->space_ != this || bodyFor(*c) != &b) continue;
    ColliderRecord& r = records_[c->slot_];
    if (BodyRecord* previous = r.body) {
      // The slot leaves the old body's lists before that body is rebuilt, or the new compound
      // would still hold it. A trigger is in no compound, so it needs no rebuild.
      std::erase(previous->attached, c->slot_);
      if (!r.trigger) {
        std::erase(previous->solids, c->slot_);
        rebuildBody(*previous);
      }
      r.body = nullptr;
    }
    attach(b, c->slot_);
  }
  // Runs after all claims, so the shape and mass cover every solid. It also puts the body in the
  // world, even one without colliders.
  rebuildBody(b);
}

void PhysicsSpace::removeBody(Rigidbody& rb) {
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].get() == rb.record_) {
      removeBodyRecord(i);
      return;
    }
}

// Joints and the world refer to the body by address, so both let go before the erase destroys the
// record. After the erase b must not be used.
void PhysicsSpace::removeBodyRecord(size_t index) {
  BodyRecord& b = *bodies_[index];
  releaseJoints(*b.body);
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  for (uint32_t slot : b.attached) detach(slot);
  b.owner->space_ = nullptr;
  b.owner->record_ = nullptr;
  bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
  // Counted after the erase, so the removed body is no longer included.
  dynamicBodies_ = 0;
  for (const auto& other : bodies_)
    if (!other->kinematic && other->body->isInWorld()) ++dynamicBodies_;
}

// Takes reference 0 each time because the list shrinks as joints go; the loop ends only if
// release() takes its constraint off the body.
void PhysicsSpace::releaseJoints(btRigidBody& body) {
  // Bullet's constraints keep the body's address: drop them before it goes.
  while (body.getNumConstraintRefs() > 0)
    static_cast<Joint*>(body.getConstraintRef(0)->getUserConstraintPtr())->release();
}

void PhysicsSpace::rebuildBody(BodyRecord& b) {
  // The old compound is destroyed below, so the body leaves the world first; applyBodySettings
  // puts it back.
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  const Transform& t = b.owner->transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  // The centre of mass is the volume-weighted centre of the solids.
  Vec3 sum;
  float total = 0;
  for (uint32_t slot : b.solids) {
    // The floor keeps total above 0 once there is a solid, even a flat one. Volumes 1 at x = 0 and
    // 3 at x = 4 give 12 / 4 = 3.
    const float v = std::max(volume(records_[slot].shape), 1e-9f);
    sum += records_[slot].shape.center * v;
    total += v;
  }
  // Stored in the body's own axes, relative to the transform's position, so it stays valid as the
  // body turns. Without solids it is the position itself.
  b.centerOfMass = total > 0 ? q.inverse() * (sum / total - p) : Vec3{};
  const btTransform frame = bodyFrame(b, p, q);
  const btTransform toBody = frame.inverse();
  b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
  for (uint32_t slot : b.solids) {
    ColliderRecord& r = records_[slot];
    // The child is placed relative to the centre of mass, while the local placement stored below
    // is relative to the transform.
    b.compound->addChildShape(toBody * objectTransform(r), r.btShape.get());
    r.bodyLocalPosition = q.inverse() * (r.position - p);
    r.bodyLocalRotation = q.inverse() * r.rotation;
  }
  b.body->setCollisionShape(b.compound.get());
  b.body->setWorldTransform(frame);
  // Setting both transforms alike leaves no motion between them, from which Bullet would derive a
  // velocity for a kinematic body.
  b.body->setInterpolationWorldTransform(frame);
  // Marks transform and body as agreeing, so syncBody does not take this placement for a move.
  b.writtenPosition = p;
  b.writtenRotation = q;
  b.mass = -1;  // forces the mass and inertia of the new shape in
  applyBodySettings(b);
}

// Compares the Rigidbody with the values last applied and passes on the differences, so syncBody
// can call it every time.
void PhysicsSpace::applyBodySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.owner;
  btRigidBody& body = *b.body;
  // Bullet reads mass 0 as static, so the lower bound keeps a dynamic body dynamic. It also means
  // that the -1 set by rebuildBody never matches.
  const float mass = std::clamp(rb.mass, 1e-7f, 1e9f);
  const bool membership = rb.isKinematic != b.kinematic || mass != b.mass || !body.isInWorld();
  if (membership) {
    if (body.isInWorld()) world_->removeRigidBody(&body);
    body.setUserIndex2(rb.gameObject().layer);
    if (rb.isKinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));  // (which marks it static: undone below)
      body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
      // A kinematic body must stay awake for Bullet to keep turning its moves into velocities.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a point mass needs some
      if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // The state is forced because a plain setActivationState has no effect on a body still in
      // DISABLE_DEACTIVATION from its kinematic time.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    if (rb.isKinematic)
      world_->addRigidBody(&body, kFixedGroup, kFixedMask);
    else
      world_->addRigidBody(&body, kBodyGroup, btBroadphaseProxy::AllFilter);
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    b.gravity = !rb.useGravity;  // re-applied below
    b.constraints = static_cast<RigidbodyConstraints>(-1);
    dynamicBodies_ = 0;
    for (const auto& other : bodies_)
      if (!other->kinematic && other->body->isInWorld()) ++dynamicBodies_;
  }
  if (rb.gameObject().layer != body.getUserIndex2()) body.setUserIndex2(rb.gameObject().layer);
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    if (rb.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(bt(physics_.gravity()));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }
  // The damping depends on the step length, so a changed step alone is enough to compute it again.
  const float step = physics_.world().time().fixedDeltaTime;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = step;
    // Drag slows a body by 1 / (1 + drag * dt) each step; Bullet damps by (1 - d)^dt.
    auto damping = [step](float drag) {
      if (drag <= 0 || step <= 0) return 0.0f;
      // Solves the equation above for d. Drag 1 at a step of 0.02 gives 1.02^-50, about 0.37, so d
      // is about 0.63; one step then keeps 0.37^0.02 = 0.98 of the speed, which is 1 / 1.02.
      return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    const RigidbodyConstraints c = rb.constraints;
    using RC = RigidbodyConstraints;
    const btVector3 linear(frozen(c, RC::FreezePositionX) ? 0 : 1, frozen(c, RC::FreezePositionY) ? 0 : 1,
                           frozen(c, RC::FreezePositionZ) ? 0 : 1);
    const btVector3 angular(frozen(c, RC::FreezeRotationX) ? 0 : 1, frozen(c, RC::FreezeRotationY) ? 0 : 1,
                            frozen(c, RC::FreezeRotationZ) ? 0 : 1);
    // A factor of 0 blocks new pushes along an axis but not the velocity already there, so that is
    // multiplied as well.
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    // Forces gathered before the change must not move a frozen axis either.
    const btVector3 force = body.getTotalForce(), torque = body.getTotalTorque();
    // Adding the forces back scales them by the new factors, which drops the frozen parts. force
    // and torque are copies, so clearing does not empty them.
    body.clearForces();
    body.applyCentralForce(force);
    body.applyTorque(torque);
    body.activate(true);
  }
}

// Carries settings and placement into Bullet; writeBack is the way back. A target position or
// rotation takes precedence over the transform, and a missing half is filled in from it.
void PhysicsSpace::syncBody(BodyRecord& b) {
  applyBodySettings(b);
  btRigidBody& body = *b.body;
  const Transform& t = b.owner->transform();
  if (b.hasTargetPosition || b.hasTargetRotation) {
    const Vec3 p = b.hasTargetPosition ? b.targetPosition : t.position();
    const Quat q = b.hasTargetRotation ? b.targetRotation : t.rotation();
    body.setWorldTransform(bodyFrame(b, p, q));  // a kinematic body gets there with a velocity
    // A dynamic body jumps to its target, which is then used up. A kinematic one keeps its target
    // flags, because writeBack still has to move the transform there.
    if (!b.kinematic) {
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
      b.hasTargetPosition = b.hasTargetRotation = false;
    }
    return;
  }
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  // Equal values mean nobody moved the transform since the last exchange. Going on regardless
  // would put the body back at the transform and wake it on each call.
  if (p == b.writtenPosition && q == b.writtenRotation) return;
  body.setWorldTransform(bodyFrame(b, p, q));
  if (!b.kinematic) {
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
  }
  b.writtenPosition = p;
  b.writtenRotation = q;
}

void PhysicsSpace::writeBack(BodyRecord& b) {
  Transform& t = b.owner->transform();
  if (b.kinematic) {
    // Without a target the transform itself leads a kinematic body, so there is nothing to write.
    if (!b.hasTargetPosition && !b.hasTargetRotation) return;
    if (b.hasTargetPosition) t.setPosition(b.targetPosition);
    if (b.hasTargetRotation) t.setRotation(b.targetRotation);
    b.hasTargetPosition = b.hasTargetRotation = false;
  } else {
    // A sleeping body has not moved, so its transform and colliders can stay as they are.
    if (!b.body->isActive()) return;
    const btTransform& frame = b.body->getWorldTransform();
    const Quat q = toQuat(frame.getRotation());
    t.setRotation(q);
    // Undoes bodyFrame: with no rotation, an origin at y = 5 and centerOfMass.y = 1, the transform
    // goes to y = 4.
    t.setPosition(toVec(frame.getOrigin()) - q * b.centerOfMass);
  }
  // Read back from the transform, not taken from the values set, because rounding in the transform
  // could make the exact comparison in syncBody see a move.
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
  // The transform has to be written before this loop, which reads the colliders' new placements
  // from it. Solids have no object of their own, so placeObject is for triggers.
  for (uint32_t slot : b.attached) {
    ColliderRecord& r = records_[slot];
    if (readPlacement(r) == kNone) continue;
    updateIndex(slot);
    if (r.object) placeObject(r);
  }
}

Vec3 PhysicsSpace::bodyCenterOfMass(const BodyRecord& b) const {
  return toVec(b.body->getWorldTransform().getOrigin());
}

// Keeps the nearest result over the solids; triggers do not count. A body without solids answers
// with its centre of mass, and a point inside a solid comes back as it is.
Vec3 PhysicsSpace::bodyClosestPoint(const BodyRecord& b, Vec3 p) const {
  Vec3 best = bodyCenterOfMass(b);
  float bestDistance = std::numeric_limits<float>::max();
  for (uint32_t slot : b.solids) {
    const Vec3 q = closestPoint(records_[slot].shape, p);
    const float d = (q - p).lengthSquared();
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

// Goes through all bodies and wakes the dynamic ones whose Bullet box touches the given one.
// Kinematic bodies are skipped, as they do not sleep.
void PhysicsSpace::wakeBodiesNear(const Aabb& box) {
  for (const auto& b : bodies_) {
    if (b->kinematic) continue;
    btVector3 lo, hi;
    b->body->getAabb(lo, hi);
    if (box.overlaps(Aabb{toVec(lo), toVec(hi)})) b->body->activate(true);
  }
}

}  // namespace sd
