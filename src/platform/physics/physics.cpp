/*
 * Runs physics for a world as a set of spaces, one per scene, made when first asked for. Queries
 * visit every space and merge the results into one answer. A fixed step first lets joints make
 * their constraints, then steps the spaces, which gather contact events in a shared list, and only
 * then calls the components' handlers. The layer matrix and gravity are held here for the whole
 * world.
 */
#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/content_library.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {

Physics::Physics(World& world) : world_(world) {
  LayerSettings::load(world.content().root(), collisionMasks_);
}

Physics::~Physics() = default;

// Spaces that already exist have to be told as well as the stored value changed.
void Physics::setGravity(Vec3 g) {
  gravity_ = g;
  for (const auto& s : spaces_) s->setGravity(g);
}

// Writes both halves of the matrix, which lets getIgnoreLayerCollision look at one only. Indices
// outside 0 to 31 are turned away because the shift would be undefined for them.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (ignore) {
    collisionMasks_[a] &= ~(1u << b);
    collisionMasks_[b] &= ~(1u << a);
  } else {
    collisionMasks_[a] |= 1u << b;
    collisionMasks_[b] |= 1u << a;
  }
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collisionMasks_[a] & (1u << b)) == 0;
}

// The reference stays good while other spaces are added, since the vector holds pointers, but ends
// when sceneUnloading erases the space.
PhysicsSpace& Physics::spaceFor(Scene& scene) {
  for (const auto& s : spaces_)
    if (&s->scene() == &scene) return *s;
  spaces_.push_back(std::make_unique<PhysicsSpace>(*this, scene));
  return *spaces_.back();
}

void Physics::sceneUnloading(Scene& scene) {
  auto it =
      std::find_if(spaces_.begin(), spaces_.end(), [&](const auto& s) { return &s->scene() == &scene; });
  if (it == spaces_.end()) return;
  // Objects kept across the unload (moved to another scene) go on in that scene's space.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  (*it)->releaseAll(colliders, bodies);
  // Erased before anything is added again: spaceFor may grow spaces_, which would invalidate `it`,
  // and it must not find the old space.
  spaces_.erase(it);
  for (Collider* c : colliders)
    if (c->isActiveAndEnabled()) spaceFor(*c->gameObject().scene()).addCollider(*c);
  for (Rigidbody* b : bodies)
    if (b->isActiveAndEnabled()) spaceFor(*b->gameObject().scene()).addBody(*b);
}

namespace {
// Normalizes in place, so (0, 0, 5) is cast as (0, 0, 1) and maxDistance is not scaled by the
// caller's vector. The 0.5 only tells a unit vector from one that could not be normalized; a
// maxDistance of 0 is accepted.
bool usableRay(Vec3& direction, float maxDistance) {
  direction = direction.normalized();
  return direction.lengthSquared() > 0.5f && maxDistance >= 0;  // also false for NaN
}
}  // namespace

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
  return raycast(origin, direction, maxDistance, QueryFilter{layerMask, {}, hitTriggers});
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           const QueryFilter& filter) {
  if (!usableRay(direction, maxDistance)) return std::nullopt;
  // A member buffer keeps its capacity from ray to ray; the hit is returned by value, so the next
  // ray may overwrite it.
  std::vector<RaycastHit>& nearest = rayScratch_;
  nearest.clear();
  for (const auto& s : spaces_) s->raycast(origin, direction, maxDistance, filter, true, nearest);
  if (nearest.empty()) return std::nullopt;
  // Nothing is sorted here: this relies on the spaces, asked for the nearest hit only, keeping the
  // closest one so far at the front of the shared list.
  return nearest.front();
}

void Physics::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                         uint32_t layerMask, bool hitTriggers) {
  raycastAll(origin, direction, maxDistance, QueryFilter{layerMask, {}, hitTriggers}, out);
}

void Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                         std::vector<RaycastHit>& out) {
  // Cleared before the ray is checked, so an unusable ray leaves an empty list and not the
  // previous hits.
  out.clear();
  if (!usableRay(direction, maxDistance)) return;
  for (const auto& s : spaces_) s->raycast(origin, direction, maxDistance, filter, false, out);
  // Each space adds its own run of hits, so the merged list needs sorting; hits at equal distance
  // keep the order they were added in.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  raycastAll(origin, direction, out, maxDistance, layerMask, hitTriggers);
  return out;
}

void Physics::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                            bool hitTriggers) {
  overlapSphere(center, radius, QueryFilter{layerMask, {}, hitTriggers}, out);
}

void Physics::overlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                            std::vector<Collider*>& out) {
  // Cleared once here, because the spaces share the list; the result is in no order of distance.
  out.clear();
  for (const auto& s : spaces_) s->overlapSphere(center, radius, filter, out);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  overlapSphere(center, radius, out, layerMask, hitTriggers);
  return out;
}

void Physics::fixedStep(float dt) {
  // Exits owed since the last step come first; events met during delivery wait for the next.
  events_.swap(pending_);
  for (Joint* j : joints_) j->sync();
  for (const auto& s : spaces_) s->step(dt, events_);
  // Handlers run after every space has stepped, so what they move, disable or destroy cannot
  // disturb a step in progress.
  for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
  // Must end empty: the swap at the start of the next step hands this vector over as the new
  // pending_.
  events_.clear();
}

namespace {

// Calls the handlers of one object's components; false once either collider of the event is
// gone, which ends the delivery of that event.
bool notify(GameObject& target, Collider& other, const ContactEvent& e, bool otherIsA) {
  // An inactive object is skipped, but true lets the event go on to the body's object and the
  // other side.
  if (!target.activeInHierarchy()) return true;
  const auto& components = target.components();
  const size_t n = components.size();  // components a handler adds wait for the next event
  for (size_t i = 0; i < n; ++i) {
    Component& c = *components[i];
    if (!c.isActiveAndEnabled()) continue;
    switch (e.kind) {
      case ContactEvent::Kind::TriggerEnter:
        c.onTriggerEnter(other);
        break;
      case ContactEvent::Kind::TriggerExit:
        c.onTriggerExit(other);
        break;
      case ContactEvent::Kind::CollisionEnter: {
        Collision collision;
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.point = e.point;
        // Each receiver gets the normal pointing towards itself and its own velocity minus the
        // other's. For a ball (a) falling at 3 onto a floor (b), the ball gets normal (0, 1, 0)
        // and velocity (0, -3, 0), the floor (0, -1, 0) and (0, 3, 0).
        collision.normal = otherIsA ? -e.normal : e.normal;
        collision.relativeVelocity = otherIsA ? -e.relativeVelocity : e.relativeVelocity;
        c.onCollisionEnter(collision);
        break;
      }
    }
    // Checked after each call, since any handler may destroy a collider and `other` is a plain
    // reference.
    if (!e.a.get() || !e.b.get()) return false;
  }
  return true;
}

// One side hears of the event on its own object and on its body's object.
bool notifySide(Collider& self, Collider& other, const ContactEvent& e, bool otherIsA) {
  GameObject& own = self.gameObject();
  Rigidbody* body = self.attachedRigidbody();
  if (!notify(own, other, e, otherIsA)) return false;
  // A collider on a child object reports to the child first, then to its body's object; when both
  // are the same object it hears once.
  if (body && &body->gameObject() != &own) return notify(body->gameObject(), other, e, otherIsA);
  return true;
}

}  // namespace

void Physics::deliver(const ContactEvent& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  // An event can wait in the queue while its colliders are destroyed; with either gone, neither
  // side is told.
  if (!a || !b) return;
  if (!notifySide(*a, *b, e, false)) return;
  notifySide(*b, *a, e, true);
}

}  // namespace sd
