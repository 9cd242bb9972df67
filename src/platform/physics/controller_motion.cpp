// The character controller's move: sweep-and-slide in small steps against exact shapes.
//
// The move is cut into steps no longer than half the capsule's radius, so the core segment
// never reaches into an obstacle: after each step, every penetration is undone along the contact
// normal, and what is left of the motion loses its part into that surface, which makes the
// capsule slide along walls and stop on floors. Ground steeper than slopeLimit holds the capsule
// off sideways instead, so it cannot be climbed.
//
// When something no higher than stepOffset above its feet holds a grounded capsule back, the move
// is tried again lifted by stepOffset first and lowered after, which carries the capsule over
// steps of that height: then an edge or a rounded top no higher than that counts as ground
// however steep its normal, and the capsule rises straight onto it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/math/finite.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {
namespace {

constexpr float kReachSlack = 0.01f;   // metres added to the candidate search
constexpr float kCeiling = -0.1f;      // contact normals pointing further down than this hit the top
constexpr int kResolveIterations = 4;  // corners need more than one pass
constexpr int kMaxSteps = 256;         // a move this long is a teleport, not a walk

struct Slider {
  const std::vector<PhysicsSpace::Nearby>& nearby;
  float radius, half, cosSlope;
  float stepTop;  // the highest edge this move may step onto (world height)
  float lowTop;   // an obstacle whose top is no higher than this could be stepped over
  CollisionFlags flags = CollisionFlags::None;
  bool blockedLow = false;  // held back sideways by something low enough to step over

  // Undoes the penetrations at c; `rest` loses its part into each surface pushed from.
  void resolve(Vec3& c, Vec3& rest) {
    for (int pass = 0; pass < kResolveIterations; ++pass) {
      bool pushed = false;
      for (const PhysicsSpace::Nearby& e : nearby) {
        const float reach = half + radius + e.r;
        const float dx = e.x - c.x, dy = e.y - c.y, dz = e.z - c.z;
        if (dx * dx + dy * dy + dz * dz > reach * reach) continue;
        const WorldShape& o = *e.shape;
        const CoreContact k = segmentToCore(o, c - Vec3::up() * half, c + Vec3::up() * half);
        Vec3 n;
        float gap;
        if (k.distance > 1e-6f) {
          n = (k.onSegment - k.onCore) / k.distance;
          gap = k.distance - o.radius - radius;
        } else if (o.kind == ShapeKind::Box) {  // deep inside a box: out through the nearest face
          float depth;
          boxExit(o, k.onSegment, n, depth);
          gap = -(depth + radius);
        } else {  // core on core: apart sideways
          n = Vec3{c.x - o.center.x, 0, c.z - o.center.z}.normalized();
          if (n.lengthSquared() == 0) n = Vec3::right();
          gap = -(o.radius + radius);
        }
        if (gap >= 0) continue;
        Vec3 push = n * -gap;
        const bool step = !k.onFace && n.y > 0 && (k.onCore + n * o.radius).y <= stepTop;
        if (n.y >= cosSlope || step) {
          flags = flags | CollisionFlags::Below;
          // On an edge or a rounded top the capsule stands up, instead of sliding back off it.
          if (!k.onFace) push = Vec3::up() * std::min(-gap / n.y, radius);
        } else if (n.y <= kCeiling) {
          flags = flags | CollisionFlags::Above;
        } else {
          flags = flags | CollisionFlags::Sides;
          if (!blockedLow && o.bounds().max.y <= lowTop) blockedLow = true;
          if (n.y > 0) {  // too steep to stand on: held off sideways, never lifted up it
            const Vec3 flat{n.x, 0, n.z};
            const float l = std::max(flat.length(), 0.1f);
            push = flat * (-gap / (l * l));
          }
        }
        c += push;
        const Vec3 away = push.normalized();
        const float into = dot(rest, away);
        if (into < 0) rest -= away * into;
        pushed = true;
      }
      if (!pushed) return;
    }
  }

  Vec3 slide(Vec3 c, Vec3 delta) {
    const float length = delta.length();
    if (length < 1e-9f) return c;
    const int steps = clampToInt(std::ceil(length / (0.5f * std::max(radius, 0.05f))), 1, kMaxSteps);
    Vec3 step = delta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      c += step;
      resolve(c, step);
    }
    return c;
  }
};

}  // namespace

CollisionFlags PhysicsSpace::moveController(CharacterController& cc, Vec3 motion) {
  const uint32_t slot = cc.slot_;
  syncCollider(slot);  // fields and teleports since the last step count from here on
  const WorldShape start = records_[slot].shape;
  // A wild setting upstream (a negative gravity under a jump, a speed beyond a float, a place at
  // the end of the float range): the capsule stays where it is rather than leaving the world for
  // infinity or NaN, where no distance means anything.
  auto stay = [&] {
    if (!cc.warnedMotion_)
      log::error(
          "CharacterController on '{}': a move of ({}, {}, {}) from ({}, {}, {}) leaves the range of "
          "numbers; it stays where it is",
          cc.gameObject().path(), motion.x, motion.y, motion.z, start.center.x, start.center.y,
          start.center.z);
    cc.warnedMotion_ = true;
    cc.flags_ = CollisionFlags::None;
    cc.velocity_ = {};
    return CollisionFlags::None;
  };
  if (!isFinite(motion) || !isFinite(start.center)) return stay();
  const Vec3 horizontal{motion.x, 0, motion.z};
  const float lift =
      cc.isGrounded() && cc.stepOffset > 0 && horizontal.lengthSquared() > 1e-12f ? cc.stepOffset : 0.0f;

  // Everything the capsule can reach on its way.
  nearby_.clear();
  const Transform& self = cc.transform();
  const float reach = start.halfLength + start.radius + motion.length() + lift + kReachSlack;
  solids_.query(
      start.center + motion * 0.5f, reach, GridFilter{physics_.collisionMask(records_[slot].layer)},
      [&](const GridHit& h) {
        const Transform& other = h.owner->transform();
        if (&other == &self || other.isChildOf(self)) return;
        const WorldShape& shape = records_[h.owner->slot_].shape;
        nearby_.push_back({shape.center.x, shape.center.y, shape.center.z, shape.boundRadius(), &shape});
      });

  Vec3 c = start.center + motion;
  CollisionFlags flags = CollisionFlags::None;
  if (!nearby_.empty()) {
    const float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
    const float feet = start.center.y - start.halfLength - start.radius;
    constexpr float kNoStep = -std::numeric_limits<float>::max();
    Slider walk{nearby_, start.radius, start.halfLength, cosSlope, kNoStep, feet + lift};
    c = walk.slide(start.center, motion);
    flags = walk.flags;
    if (walk.blockedLow) {
      // Something low stood in the way: try again over it (up, across, down), and keep that
      // if it gets further.
      Slider over{nearby_, start.radius, start.halfLength, cosSlope, feet + lift, kNoStep};
      Vec3 s = over.slide(start.center, Vec3::up() * lift);
      const float lifted = s.y - start.center.y;
      s = over.slide(s, horizontal);
      s = over.slide(s, Vec3::up() * (motion.y - lifted));
      if (dot(s - start.center, horizontal) > dot(c - start.center, horizontal) + 1e-6f) {
        c = s;
        flags = over.flags;
      }
    }
  }

  const Vec3 moved = c - start.center;
  if (!isFinite(c) || !isFinite(moved)) return stay();
  if (moved.lengthSquared() > 0) {
    Transform& t = cc.transform();
    t.setPosition(t.position() + moved);
    syncCollider(slot);
  }
  cc.flags_ = flags;
  const float dt = physics_.world().time().deltaTime;
  cc.velocity_ = dt > 0 ? moved / dt : Vec3{};
  return flags;
}

}  // namespace sd
