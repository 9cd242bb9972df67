// The contacts of a physics space's step: trigger pairs from its index, collisions from Bullet.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics_space.hpp"
#include "platform/physics/space_common.hpp"

namespace sd {

using namespace space;

// Each trigger queries the solids with its bounding sphere, and a moving one queries the triggers
// as well. A moving and a static trigger therefore meet through the moving one, and two static
// triggers are not paired. Events are appended to what the caller passes.
void PhysicsSpace::findTriggerPairs(std::vector<ContactEvent>& events) {
  triggerPairs_.begin();
  for (uint32_t tslot : triggerSlots_) {
    const ColliderRecord& t = records_[tslot];
    const bool still = t.motion == Motion::Static;
    auto pair = [&](const GridHit& e) {
      const uint32_t oslot = e.owner->slot_;
      if (oslot == tslot) return;
      const ColliderRecord& o = records_[oslot];
      // Two moving triggers find each other; the older one records the pair.
      if (o.trigger && o.motion != Motion::Static && o.serial < t.serial) return;
      // Without the null check, two colliders that have no body would count as parts of the same
      // one.
      if (&o.owner->gameObject() == &t.owner->gameObject() || (t.body && t.body == o.body)) return;
      // A sphere's query is the trigger itself, which the index tests exactly unless o is a box.
      if ((t.shape.kind != ShapeKind::Sphere || e.approximate) && !overlap(t.shape, o.shape)) return;
      ContactPair p;
      // The lower serial comes first whichever side ran the query, so a pair keeps one key. With
      // t.serial 7 and o.serial 3 the key is key(3, 7), a is o's collider and b is t's.
      const bool older = t.serial < o.serial;
      p.key = older ? PairSet::key(t.serial, o.serial) : PairSet::key(o.serial, t.serial);
      p.a = older ? t.owner : o.owner;
      p.b = older ? o.owner : t.owner;
      triggerPairs_.add(p);
    };
    const uint32_t mask = physics_.collisionMask(t.layer);
    solids_.query(t.shape.center, t.shape.boundRadius(), GridFilter{mask, nullptr, still}, pair);
    if (!still)
      triggers_.query(t.shape.center, t.shape.boundRadius(), GridFilter{mask, nullptr, false}, pair);
  }
  triggerPairs_.finish(
      [&](const ContactPair& p) { events.push_back(eventOf(ContactEvent::Kind::TriggerEnter, p)); },
      [&](const ContactPair& p) { events.push_back(eventOf(ContactEvent::Kind::TriggerExit, p)); });
}

// childIndex selects among a body's solids, so their order must match the children of its Bullet
// shape. Bullet's -1 for a shape without children, or an index out of range, falls back to
// solids[0]; a body without solids gives null.
Collider* PhysicsSpace::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() != kBodyTag) return static_cast<Collider*>(o->getUserPointer());
  const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  const size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size()
                       ? static_cast<size_t>(childIndex)
                       : 0;
  return records_[b->solids[i]].owner;
}

void PhysicsSpace::findCollisionPairs(std::vector<ContactEvent>& events) {
  // Points Bullet keeps within this distance of touching count as contact.
  constexpr float kTouching = 0.01f;
  collisionPairs_.begin();
  const int n = dispatcher_.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const btManifoldPoint* touching = nullptr;
    // Stops at the first point close enough, not the deepest: of distances 0.03, 0.005 and -0.02
    // it takes 0.005.
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      if (m->getContactPoint(k).getDistance() <= kTouching) touching = &m->getContactPoint(k);
    if (!touching) continue;
    Collider* ca = colliderOf(m->getBody0(), touching->m_index0);
    Collider* cb = colliderOf(m->getBody1(), touching->m_index1);
    if (!ca || !cb) continue;
    const Vec3 point = toVec(touching->getPositionWorldOnB());
    // Linear velocity plus spin times arm. With velocityBefore (0, -3, 0), spinBefore (0, 0, 2)
    // and the point 1 m along x from the centre of mass, the result is (0, -1, 0). Objects without
    // a body count as still, even if a script moves them.
    auto velocityAt = [&point](const btCollisionObject* o) {
      if (o->getUserIndex() != kBodyTag) return Vec3{};
      const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      return b->velocityBefore + cross(b->spinBefore, point - toVec(b->body->getCenterOfMassPosition()));
    };
    ContactPair p;
    p.point = point;
    p.normal = toVec(touching->m_normalWorldOnB);  // from body 1 towards body 0
    p.relativeVelocity = velocityAt(m->getBody0()) - velocityAt(m->getBody1());
    const uint32_t sa = records_[ca->slot_].serial, sb = records_[cb->slot_].serial;
    // Normal and velocity must flip with the colliders, so that the normal still runs from b
    // towards a and the velocity stays a's minus b's.
    if (sa > sb) {
      std::swap(ca, cb);
      p.normal = -p.normal;
      p.relativeVelocity = -p.relativeVelocity;
    }
    p.key = PairSet::key(std::min(sa, sb), std::max(sa, sb));
    p.a = ca;
    p.b = cb;
    collisionPairs_.add(p);
  }
  // Pairs that end are ignored, so collisions yield no exit event.
  collisionPairs_.finish(
      [&](const ContactPair& p) { events.push_back(eventOf(ContactEvent::Kind::CollisionEnter, p)); },
      [](const ContactPair&) {});
}

}  // namespace sd
