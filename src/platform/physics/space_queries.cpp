// The queries of a physics space: overlaps on its own index, rays through Bullet's broadphase.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics_space.hpp"
#include "platform/physics/space_common.hpp"

namespace sd {

using namespace space;

// Bullet's broadphase hands the ray's candidates over one by one; the exact test is ours.
struct RayCandidates : btBroadphaseRayCallback {
  // Fills the fields that Bullet's tree walk reads. A zero component gets a huge inverse instead
  // of a division by zero. From (0, 0, 0) to (0, 0, -4) the z inverse is -1, its sign 1 and
  // m_lambda_max 4.
  explicit RayCandidates(PhysicsSpace& s, const btVector3& from, const btVector3& to) : space(s) {
    btVector3 dir = (to - from).normalized();
    m_rayDirectionInverse.setValue(dir.getX() == 0 ? BT_LARGE_FLOAT : 1 / dir.getX(),
                                   dir.getY() == 0 ? BT_LARGE_FLOAT : 1 / dir.getY(),
                                   dir.getZ() == 0 ? BT_LARGE_FLOAT : 1 / dir.getZ());
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    space.rayCandidate(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  PhysicsSpace& space;
};

void PhysicsSpace::overlapSphere(Vec3 c, float r, const QueryFilter& filter, std::vector<Collider*>& out) {
  // This form turns away NaN as well as negative radii; 0 passes and tests a single point.
  if (!(r >= 0)) return;
  // Boxes and tilted capsules were found by their bound spheres; their shapes decide.
  auto exact = [&](const Collider* owner) { return overlapsSphere(records_[owner->slot_].shape, c, r); };
  const GridFilter f{filter.layerMask, &filter.tags, false};
  solids_.collect(c, r, f, out, exact);
  if (filter.hitTriggers) triggers_.collect(c, r, f, out, exact);
}

void PhysicsSpace::raycast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter,
                           bool nearestOnly, std::vector<RaycastHit>& out) {
  flushBoxes();
  // The broadphase wants a segment: cut the ray where it leaves the box of everything here.
  btVector3 lo, hi;
  broadphase_.getBroadphaseAabb(lo, hi);
  // Each axis narrows enter and exit to the stretch between its two planes. With planes at -0.25
  // and 10.25, o = -5 and d = 1, that is 4.75 to 15.25.
  float enter = 0, exit = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float o = i == 0 ? origin.x : (i == 1 ? origin.y : origin.z);
    const float d = i == 0 ? dir.x : (i == 1 ? dir.y : dir.z);
    const float a = lo[i] - kFatMargin, b = hi[i] + kFatMargin;
    // A ray parallel to the planes never crosses them: it starts between them or misses
    // everything.
    if (std::abs(d) < 1e-12f) {
      if (o < a || o > b) return;
      continue;
    }
    float t0 = (a - o) / d, t1 = (b - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  if (enter > exit) return;
  // Bullet's callback passes on only the object, so the rest of the query travels in ray_. It
  // points at the caller's filter and out, and is valid only during this call.
  ray_ = Ray{origin, dir, maxDistance, &filter, nearestOnly, &out};
  RayCandidates candidates(*this, bt(origin), bt(origin + dir * exit));
  broadphase_.rayTest(bt(origin), bt(origin + dir * exit), candidates);
}

void PhysicsSpace::rayCandidate(const btCollisionObject* o) {
  auto test = [this](uint32_t slot) {
    const ColliderRecord& r = records_[slot];
    const QueryFilter& f = *ray_.filter;
    if (!(layerBit(r.layer) & f.layerMask) || (r.trigger && !f.hitTriggers) || !f.tags.contains(r.tag))
      return;
    // With nearestOnly a hit at 12 lowers the limit to 12, and a later one at 7 replaces it. out
    // must arrive empty, because its last entry is taken as the nearest so far.
    const float limit = ray_.nearestOnly && !ray_.out->empty() ? ray_.out->back().distance : ray_.maxDistance;
    float distance;
    Vec3 normal;
    if (!sd::raycast(r.shape, ray_.origin, ray_.dir, limit, distance, normal)) return;
    RaycastHit hit;
    hit.collider = r.owner;
    hit.gameObject = &r.owner->gameObject();
    // distance counts multiples of dir, so it is in metres only when dir has unit length.
    hit.point = ray_.origin + ray_.dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    if (ray_.nearestOnly && !ray_.out->empty())
      ray_.out->back() = hit;
    else
      ray_.out->push_back(hit);
  };
  // A body has one broadphase box for all its solids, so each is tested and one body can give
  // several hits.
  if (o->getUserIndex() == kBodyTag) {
    for (uint32_t slot : static_cast<const BodyRecord*>(o->getUserPointer())->solids) test(slot);
  } else {
    test(static_cast<const Collider*>(o->getUserPointer())->slot_);
  }
}

}  // namespace sd
