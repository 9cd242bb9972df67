/*
 * Places colliders in world space and enters them into, or takes them out of, the physics space of
 * their scene. Enabling looks up the Physics service and joins the space; disabling leaves it
 * through space_, which is null for a collider that never joined. The shape is computed from the
 * transform on each call, so it needs no physics service.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {
namespace {
// Lines logged once per world.
struct ColliderNotices {
  bool noPhysicsTold = false;
};
}  // namespace

WorldShape placeShape(ShapeKind kind, const ColliderDimensions& dims, Vec3 center, Vec3 position,
                      Quat rotation, Vec3 objectScale, bool upright) {
  WorldShape s;
  s.kind = kind;
  const Vec3 a{std::abs(objectScale.x), std::abs(objectScale.y), std::abs(objectScale.z)};
  // The offset takes the signed scale, so a mirrored object mirrors it, while sizes use the
  // absolute scale.
  s.center = position + rotation * scale(objectScale, center);
  const Vec3 unit[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int i = 0; i < 3; ++i) s.axis[i] = upright ? unit[i] : rotation * unit[i];
  switch (kind) {
    case ShapeKind::Sphere:
      // A sphere cannot stretch, so the largest scale wins.
      s.radius = std::abs(dims.radius) * std::max({a.x, a.y, a.z});
      break;
    case ShapeKind::Box:
      s.halfExtents =
          scale(Vec3{std::abs(dims.size.x), std::abs(dims.size.y), std::abs(dims.size.z)}, a) * 0.5f;
      break;
    case ShapeKind::Capsule: {
      const int axis = upright ? 1 : std::clamp(dims.direction, 0, 2);
      const float along[3] = {a.x, a.y, a.z};
      const float across = std::max(along[(axis + 1) % 3], along[(axis + 2) % 3]);
      // For a capsule, axis[0] is its long axis, whichever local axis that is.
      s.axis[0] = upright ? Vec3::up() : rotation * unit[axis];
      s.axis[1] = upright ? Vec3::right() : rotation * unit[(axis + 1) % 3];
      s.axis[2] = upright ? Vec3::forward() : rotation * unit[(axis + 2) % 3];
      s.radius = std::abs(dims.radius) * across;
      // Half the straight part, without the caps. Radius 0.5, height 2, direction 1 and scale (1,
      // 2, 3) give radius 1.5 and half length 2 - 1.5 = 0.5. A capsule shorter than its caps
      // becomes a sphere.
      s.halfLength = std::max(0.0f, 0.5f * std::abs(dims.height) * along[axis] - s.radius);
      break;
    }
  }
  return s;
}

Rigidbody* Collider::attachedRigidbody() const { return space_ ? space_->attachedBody(*this) : nullptr; }

WorldShape Collider::worldShape() const {
  const Transform& t = transform();
  // controller_ goes in as upright, so a controller ignores its object's rotation except in
  // placing the centre offset.
  return placeShape(kind_, dimensions(), center, t.position(), t.rotation(), t.lossyScale(), controller_);
}

void Collider::onEnable() {
  Physics* physics = world().system<Physics>();
  if (!physics) {
    bool& told = world().run().get<ColliderNotices>().noPhysicsTold;
    // The flag lives with the world's run, so many colliders give one warning.
    if (!told)
      log::warn("'{}': this world runs no Physics service; its colliders do nothing", gameObject().name);
    told = true;
    return;
  }
  physics->spaceFor(*gameObject().scene()).addCollider(*this);
}

void Collider::onDisable() {
  if (space_) space_->removeCollider(*this, true);
}

void Collider::describe(Describer<Collider>& d) {
  SD_FIELD(d, isTrigger);
  SD_FIELD(d, center);
}

void BoxCollider::describe(Describer<BoxCollider>& d) {
  d.inherit<Collider>();
  SD_FIELD(d, size);
}

void SphereCollider::describe(Describer<SphereCollider>& d) {
  d.inherit<Collider>();
  SD_FIELD(d, radius);
}

void CapsuleCollider::describe(Describer<CapsuleCollider>& d) {
  d.inherit<Collider>();
  SD_FIELD(d, radius);
  SD_FIELD(d, height);
  SD_FIELD(d, direction);
}

SD_REGISTER_COMPONENT(BoxCollider);
SD_REGISTER_COMPONENT(SphereCollider);
SD_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace sd
