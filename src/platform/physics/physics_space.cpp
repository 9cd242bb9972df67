// A physics space: its Bullet world, and the colliders it keeps in step with their objects.
#include "platform/physics/physics_space.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/space_common.hpp"

namespace sd {

using namespace space;

namespace {

Aabb grown(const Aabb& b, float m) { return {b.min - Vec3::one() * m, b.max + Vec3::one() * m}; }

// Below this a body's relative placement of a child collider counts as unchanged.
constexpr float kPlacementTolerance = 1e-4f;
bool near(Vec3 a, Vec3 b) { return (a - b).lengthSquared() <= kPlacementTolerance * kPlacementTolerance; }
bool near(Quat a, Quat b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) + std::abs(a.w - b.w) <=
         kPlacementTolerance;
}

}  // namespace

bool PhysicsSpace::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return (physics->collisionMask(a->getUserIndex2()) & layerBit(b->getUserIndex2())) != 0;
}

PhysicsSpace::PhysicsSpace(Physics& physics, Scene& scene) : physics_(physics), scene_(scene) {
  layerFilter_.physics = &physics;
  world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
  world_->setGravity(bt(physics.gravity()));
  // Objects that sleep or never move keep their boxes; movers update their own.
  world_->setForceUpdateAllAabbs(false);
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter_);
}

PhysicsSpace::~PhysicsSpace() {
  for (ColliderRecord& r : records_)
    if (r.owner) r.owner->space_ = nullptr;
  for (auto& b : bodies_) {
    releaseJoints(*b->body);
    b->owner->space_ = nullptr;
    b->owner->record_ = nullptr;
  }
  world_.reset();
}

void PhysicsSpace::setGravity(Vec3 g) {
  for (const auto& b : bodies_)
    if (!b->kinematic) b->body->activate(true);  // Bullet leaves sleeping bodies their old gravity
  world_->setGravity(bt(g));
}

// ---------------------------------------------------------------------------------------------
// Colliders.

uint32_t PhysicsSpace::allocateSlot() {
  if (!freeSlots_.empty()) {
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  records_.emplace_back();
  return static_cast<uint32_t>(records_.size() - 1);
}

uint8_t PhysicsSpace::readPlacement(ColliderRecord& r) {
  const Collider& c = *r.owner;
  const Transform& t = c.transform();
  const ColliderDimensions d = c.dimensions();
  if (t.placementVersion() == r.placementVersion && d == r.dims && c.center == r.center) return kNone;
  r.placementVersion = t.placementVersion();
  const Vec3 p = t.position(), s = t.lossyScale();
  const Quat q = t.rotation();
  uint8_t change = kNone;
  if (p != r.position || q != r.rotation) change |= kMoved;
  if (s != r.scale || d != r.dims || c.center != r.center) change |= kReshaped;
  if (change == kNone) return kNone;
  r.position = p;
  r.rotation = q;
  r.scale = s;
  r.dims = d;
  r.center = c.center;
  r.shape = placeShape(c.kind_, d, c.center, p, q, s, r.controller);
  return change;
}

std::unique_ptr<btCollisionShape> PhysicsSpace::makeShape(const ColliderRecord& r) const {
  const WorldShape& s = r.shape;
  switch (s.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(bt(s.halfExtents));
      const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(box->getMargin(), 0.25f * smallest));  // thin boxes keep their size
      return box;
    }
    case ShapeKind::Capsule: {
      const float h = 2 * s.halfLength;
      const int axis = r.controller ? 1 : r.dims.direction;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, h);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, h);
      return std::make_unique<btCapsuleShape>(s.radius, h);
    }
  }
  return nullptr;
}

btTransform PhysicsSpace::objectTransform(const ColliderRecord& r) const {
  return btTransform(r.controller ? btQuaternion::getIdentity() : bt(r.rotation), bt(r.shape.center));
}

bool PhysicsSpace::fixed(const ColliderRecord& r) const { return r.motion == Motion::Static; }

void PhysicsSpace::updateIndex(uint32_t slot) {
  const ColliderRecord& r = records_[slot];
  gridOf(r).update(slot, r.shape);
}

void PhysicsSpace::makeObject(ColliderRecord& r) {
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.btShape.get());
  o.setUserPointer(r.owner);
  o.setUserIndex(0);
  o.setUserIndex2(r.layer);
  int flags = r.motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(objectTransform(r));
  // Bullet refreshes the boxes of its active objects at every step; ours only wake where a body
  // can reach them (wakeMoversInReach).
  o.forceActivationState(ISLAND_SLEEPING);
  if (r.trigger)
    world_->addCollisionObject(&o, kTriggerGroup, 0);
  else
    world_->addCollisionObject(&o, kFixedGroup, kFixedMask);
  r.fat = Aabb{{1, 1, 1}, {-1, -1, -1}};  // contains nothing: placeObject sets the box
  placeObject(r);
}

void PhysicsSpace::placeObject(ColliderRecord& r) {
  r.object->setWorldTransform(objectTransform(r));
  if (r.fat.contains(r.shape.bounds())) return;
  // At once where a body may touch it: near one at the last step, or come since. Elsewhere the
  // box waits for a ray or for a body to come near.
  if (r.motion == Motion::Static || (dynamicBodies_ > 0 && (r.awake || r.reachedStep == reachStep_))) {
    fitBox(r);
    return;
  }
  if (!r.boxStale) {
    r.boxStale = true;
    staleBoxes_.push_back(static_cast<uint32_t>(&r - records_.data()));
  }
}

void PhysicsSpace::fitBox(ColliderRecord& r) {
  r.fat = grown(r.shape.bounds(), kFatMargin);
  broadphase_.setAabb(r.object->getBroadphaseHandle(), bt(r.fat.min), bt(r.fat.max), &dispatcher_);
}

void PhysicsSpace::flushBoxes() {
  for (uint32_t slot : staleBoxes_) {
    ColliderRecord& r = records_[slot];
    if (!r.boxStale) continue;  // gone, or its slot taken by another collider that came later
    r.boxStale = false;
    if (r.object && !r.fat.contains(r.shape.bounds())) fitBox(r);
  }
  staleBoxes_.clear();
}

void PhysicsSpace::wakeMoversInReach(float dt) {
  ++reachStep_;
  // Bullet pairs the boxes of a body (where it stands and where it would be after dt, widened
  // by its contact and tree margins, well under kReachSlack) with the boxes of movers, which
  // reach up to twice kFatMargin past their shapes. A body's box lies within the sphere about
  // its centre of mass that holds it in any rotation, so the cube around that sphere's sweep,
  // widened by those margins, holds every box a mover could pair with it by; a query sphere
  // about the cube finds every mover whose shape touches that.
  constexpr float kReachSlack = 0.2f;
  for (const auto& b : bodies_) {
    const btRigidBody& body = *b->body;
    if (b->kinematic || !body.isInWorld() || b->solids.empty()) continue;
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    const Vec3 centre = toVec(body.getCenterOfMassPosition());
    const float size = (centre - toVec((lo + hi) * 0.5f)).length() + toVec((hi - lo) * 0.5f).length();
    const Vec3 sweep = toVec(body.getLinearVelocity() +
                             (body.getGravity() + body.getTotalForce() * body.getInvMass()) * dt) *
                       dt;
    const float half = size + 0.5f * sweep.length() + 2 * kFatMargin + kReachSlack;
    if (!std::isfinite(half)) continue;  // a body thrown beyond the numbers pairs with nothing we can find
    auto wake = [&](const GridHit& h) {
      const uint32_t slot = h.owner->slot_;
      ColliderRecord& r = records_[slot];
      if (!r.object || r.reachedStep == reachStep_) return;  // a body's solid, or found already
      r.reachedStep = reachStep_;
      r.boxStale = false;
      if (!r.awake) {
        r.awake = true;
        r.object->forceActivationState(ACTIVE_TAG);
        awakeMovers_.push_back(slot);
        fitBox(r);  // (see below: the box Bullet holds may not be `fat`)
      } else if (!r.fat.contains(r.shape.bounds())) {
        fitBox(r);
      }
    };
    solids_.query(centre + sweep * 0.5f, half * std::sqrt(3.0f),
                  GridFilter{physics_.collisionMask(body.getUserIndex2()), nullptr, true}, wake);
  }
  // Bullet refits an active object's box to its shape at each step, and a box it did not
  // refit in a step moves to its tree of resting objects as last refitted: the box of a mover
  // that goes to sleep is set once more, or the tree would keep its shape's box of the last
  // step, not `fat` about where it is now.
  //
  // A mover that goes to sleep keeps no contact points: the body it left was awake in this
  // step (an active mover's contact wakes a body), so Bullet tests their pair once more now.
  std::erase_if(awakeMovers_, [this](uint32_t slot) {
    ColliderRecord& r = records_[slot];
    if (r.reachedStep == reachStep_) return false;
    r.awake = false;
    r.object->forceActivationState(ISLAND_SLEEPING);
    r.boxStale = false;
    fitBox(r);
    return true;
  });
}

void PhysicsSpace::dropObject(ColliderRecord& r) {
  if (r.awake) {
    r.awake = false;
    std::erase(awakeMovers_, static_cast<uint32_t>(&r - records_.data()));
  }
  world_->removeCollisionObject(r.object.get());
  r.object.reset();
}

void PhysicsSpace::addCollider(Collider& c, uint32_t serial) {
  const uint32_t slot = allocateSlot();
  ColliderRecord& r = records_[slot];
  r = ColliderRecord{};
  r.owner = &c;
  r.serial = serial ? serial : nextSerial_++;
  r.controller = c.controller_;
  r.trigger = c.isTrigger && !c.controller_;
  r.layer = c.gameObject().layer;
  r.tag = c.gameObject().tag;
  r.motion = r.controller || c.moved_ ? Motion::Moving : Motion::Static;
  r.reachedStep = reachStep_;  // unknown until the next step: as if a body were near
  r.placementVersion = c.transform().placementVersion() + 1;  // forces the first read
  r.position = Vec3{NAN, NAN, NAN};
  r.parent = c.transform().parent();
  readPlacement(r);
  r.btShape = makeShape(r);
  c.space_ = this;
  c.slot_ = slot;
  gridOf(r).insert(slot, r.shape, layerBit(r.layer), r.tag, fixed(r), &c);
  if (r.trigger) triggerSlots_.push_back(slot);
  if (BodyRecord* b = bodyFor(c)) {
    attach(*b, slot);
    if (!r.trigger) rebuildBody(*b);
  } else {
    makeObject(r);
  }
}

void PhysicsSpace::removeCollider(Collider& c, bool exits) { removeRecord(c.slot_, exits && !c.destroyed()); }

void PhysicsSpace::removeRecord(uint32_t slot, bool exits) {
  ColliderRecord& r = records_[slot];
  triggerPairs_.drop(r.serial, [&](const ContactPair& p) {
    if (exits) physics_.queueEvent(eventOf(ContactEvent::Kind::TriggerExit, p));
  });
  collisionPairs_.drop(r.serial, [](const ContactPair&) {});
  gridOf(r).remove(slot);
  if (r.trigger) std::erase(triggerSlots_, slot);
  if (BodyRecord* b = r.body) {
    std::erase(b->attached, slot);
    if (!r.trigger) {
      std::erase(b->solids, slot);
      rebuildBody(*b);  // now, while the compound still holds this collider's shape
    }
  }
  if (r.object) {
    const Aabb box = r.shape.bounds();
    dropObject(r);
    if (!r.trigger) wakeBodiesNear(box);
  }
  r.owner->space_ = nullptr;
  r = ColliderRecord{};
  freeSlots_.push_back(slot);
}

void PhysicsSpace::syncCollider(uint32_t slot) {
  ColliderRecord& r = records_[slot];
  Collider& c = *r.owner;
  if (c.isTrigger != r.trigger && !r.controller) {  // a new kind of collider: it starts over
    const uint32_t serial = r.serial;
    removeRecord(slot, true);
    addCollider(c, serial);
    return;
  }
  if (c.transform().parent() != r.parent) {  // moved in the hierarchy: perhaps under another body
    r.parent = c.transform().parent();
    BodyRecord* b = bodyFor(c);
    if (b != r.body) {
      if (BodyRecord* previous = r.body) {
        std::erase(previous->attached, slot);
        if (!r.trigger) {
          std::erase(previous->solids, slot);
          rebuildBody(*previous);
        }
        detach(slot);
      }
      if (b) {
        attach(*b, slot);
        if (!r.trigger) rebuildBody(*b);
      }
    }
  }
  const int layer = c.gameObject().layer;
  const Tag tag = c.gameObject().tag;
  if (layer != r.layer || tag != r.tag) {
    r.tag = tag;
    if (layer != r.layer && r.object) r.object->setUserIndex2(layer);
    r.layer = layer;
    gridOf(r).setFilter(slot, layerBit(layer), tag, fixed(r));
  }
  const uint8_t change = readPlacement(r);
  if (change == kNone) return;
  updateIndex(slot);
  if (r.motion == Motion::Static) {  // moved by a script: from now on it counts as a mover
    c.moved_ = true;
    r.motion = Motion::Moving;
    gridOf(r).setFilter(slot, layerBit(r.layer), r.tag, fixed(r));
    if (r.object) {
      r.object->setCollisionFlags((r.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    }
  }
  std::unique_ptr<btCollisionShape> old;
  if (change & kReshaped) {
    old = std::move(r.btShape);
    r.btShape = makeShape(r);
    if (r.object) {
      r.object->setCollisionShape(r.btShape.get());
      broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(),
                                                                 &dispatcher_);
      r.fat = Aabb{{1, 1, 1}, {-1, -1, -1}};
    }
  }
  if (r.object) placeObject(r);
  if (r.body && !r.trigger) {
    BodyRecord& b = *r.body;
    const Transform& frame = b.owner->transform();
    const Quat inv = frame.rotation().inverse();
    const bool shifted = &c.gameObject() != &b.owner->gameObject() &&
                         (!near(inv * (r.position - frame.position()), r.bodyLocalPosition) ||
                          !near(inv * r.rotation, r.bodyLocalRotation));
    if ((change & kReshaped) || shifted) rebuildBody(b);
  }
}

void PhysicsSpace::releaseAll(std::vector<Collider*>& movedColliders, std::vector<Rigidbody*>& movedBodies) {
  for (ColliderRecord& r : records_)
    if (r.owner && r.owner->gameObject().scene() != &scene_) movedColliders.push_back(r.owner);
  for (const auto& b : bodies_)
    if (b->owner->gameObject().scene() != &scene_) movedBodies.push_back(b->owner);
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsSpace::step(float dt, std::vector<ContactEvent>& events) {
  // Colliders of destroyed objects leave without a word; the rest catch up with their
  // transforms and fields.
  for (uint32_t slot = 0; slot < records_.size(); ++slot) {
    if (!records_[slot].owner) continue;
    if (records_[slot].owner->destroyed())
      removeRecord(slot, false);
    else
      syncCollider(slot);
  }
  // Boxes fitted since they went stale, by a step or by a collider that came and went, leave
  // entries behind, a box stale again a second one: without a ray cast they would pile up.
  if (staleBoxes_.size() > records_.size()) {
    std::erase_if(staleBoxes_, [this](uint32_t slot) {
      ColliderRecord& r = records_[slot];
      const bool keep = r.boxStale;
      r.boxStale = false;  // until all are seen, so that a second entry goes
      return !keep;
    });
    for (uint32_t slot : staleBoxes_) records_[slot].boxStale = true;
  }
  for (size_t i = bodies_.size(); i-- > 0;)
    if (bodies_[i]->owner->destroyed()) removeBodyRecord(i);
  for (const auto& b : bodies_) syncBody(*b);

  const bool simulate = dynamicBodies_ > 0;
  if (simulate) {
    wakeMoversInReach(dt);
    for (const auto& b : bodies_) {
      b->velocityBefore = toVec(b->body->getLinearVelocity());
      b->spinBefore = toVec(b->body->getAngularVelocity());
    }
    world_->stepSimulation(dt, 0, dt);
  } else {
    // Bullet refits the boxes of bodies only while it steps; a ray still has to find a
    // kinematic body where a script put it.
    for (const auto& b : bodies_)
      if (b->kinematic && b->body->isInWorld()) world_->updateSingleAabb(b->body.get());
  }
  for (const auto& b : bodies_)
    if (simulate || b->kinematic) writeBack(*b);

  solids_.rebuild();
  triggers_.rebuild();
  findTriggerPairs(events);
  if (simulate) findCollisionPairs(events);
}

}  // namespace sd
