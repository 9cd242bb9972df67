/*
 * Answers overlap, nearest-point and ray questions for spheres, capsules and boxes by splitting a
 * shape into a core and a radius. Box work runs in the box's own frame: points go in through
 * toLocal, are clamped to the half extents and come back through fromLocal. segmentToCore finds
 * the nearest points of a segment and a core, and overlap builds on it for a box against a rounded
 * shape, while two boxes take a separating axis test. No state is shared, so calls need no order.
 * Box axes and ray directions must be of unit length, because projections on them are used as
 * distances without dividing.
 */
#include "platform/physics/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sd {
namespace {

// As a squared length this makes a segment shorter than about 3.2e-5 count as a point; elsewhere
// it keeps divisors away from zero.
constexpr float kEpsilon = 1e-9f;

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Projects p on the line as a fraction of the segment and clamps that to the ends. With a at x =
// 0, b at x = 4 and p at x = 6 the fraction is 1.5, clamped to 1, so the answer is b.
Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = ab.lengthSquared();
  if (len2 < kEpsilon) return a;
  return a + ab * clamp01(dot(p - a, ab) / len2);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9); a segment
// of zero length is a point.
void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  // Both are points: s and t stay 0 and the start points are the answer.
  if (a <= kEpsilon && e <= kEpsilon) {
  } else if (a <= kEpsilon) {
    t = clamp01(f / e);
  } else {
    const float c = dot(d1, r);
    if (e <= kEpsilon) {
      s = clamp01(-c / a);
    } else {
      const float b = dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments bring denom close to 0 and have no single closest pair, so s = 0 is
      // taken and t follows from it.
      s = denom > kEpsilon ? clamp01((b * f - c * e) / denom) : 0.0f;
      // The point of the second line nearest to the one at s. If it falls outside [0, 1] it is
      // clamped, and s has to be solved again for that end, or the pair would not be the closest.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Projecting on the three unit axes gives box coordinates; fromLocal undoes it because the axes
// are also perpendicular to each other.
Vec3 toLocal(const WorldShape& box, Vec3 p) {
  const Vec3 d = p - box.center;
  return {dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2])};
}

Vec3 fromLocal(const WorldShape& box, Vec3 l) {
  return box.center + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}

float get(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// In the box's frame the faces are axis-aligned, so clamping each coordinate alone gives the
// nearest point. A point inside comes back unchanged.
Vec3 clampToBox(Vec3 l, Vec3 h) {
  return {std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
}

// The squared distance from P(t) = p + t * d, t in [0, 1], to the box [-h, h] is convex and
// piecewise quadratic in t, with a new piece wherever a coordinate crosses a face plane: the
// minimum of each piece is closed-form, and the least of them is the answer.
float segmentBoxLocal(Vec3 p, Vec3 d, Vec3 h, float& best) {
  // Room for 0, two crossings on each of three axes, and 1.
  float ts[8];
  int n = 0;
  ts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    const float di = get(d, i);
    // A coordinate that stays put along the segment crosses no face plane, and dividing by di
    // would blow up.
    if (std::abs(di) < kEpsilon) continue;
    for (float side : {-1.0f, 1.0f}) {
      const float t = (side * get(h, i) - get(p, i)) / di;
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  for (int i = 2; i < n; ++i)  // at most six crossings: insertion sort
    for (int j = i; j > 1 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
  ts[n++] = 1;
  float bestDist2 = std::numeric_limits<float>::max();
  best = 0;
  for (int k = 0; k + 1 < n; ++k) {
    // No coordinate crosses a face plane within a piece, so the midpoint tells on which side of
    // each slab the whole piece lies.
    const float ta = ts[k], tb = ts[k + 1], tm = 0.5f * (ta + tb);
    float qa = 0, qb = 0;  // the piece is qa t^2 + 2 qb t + const
    for (int i = 0; i < 3; ++i) {
      const float pi = get(p, i), di = get(d, i), hi = get(h, i);
      const float x = pi + tm * di;
      float off;
      if (x > hi)
        off = pi - hi;
      else if (x < -hi)
        off = pi + hi;
      else
        continue;
      // A coordinate outside its slab adds (off + di * t)^2 to the squared distance; one inside
      // adds nothing.
      qa += di * di;
      qb += di * off;
    }
    // The lowest point of the parabola, held to its piece; with qa near 0 the distance is constant
    // there and any t does. For p.x = 3, d.x = -4, h.x = 1 and the rest inside, the first piece is
    // [0, 0.5] with qa = 16 and qb = -8, so t = 0.5, where the segment meets the face.
    const float t = qa > kEpsilon ? std::clamp(-qb / qa, ta, tb) : ta;
    const Vec3 at = p + d * t;
    const float dist2 = (at - clampToBox(at, h)).lengthSquared();
    if (dist2 < bestDist2) {
      bestDist2 = dist2;
      best = t;
    }
  }
  return bestDist2;
}

// Separating axis test of two boxes (Ericson 4.4.1).
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = dot(a.axis[i], b.axis[j]);
      // The small addition guards the edge axes below: for parallel edges the cross product is
      // nearly zero, both sides of the test are rounding error, and a false gap could be found.
      absR[i][j] = std::abs(R[i][j]) + 1e-6f;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  // Face axes of a: the boxes are apart when their centres lie further apart along the axis than
  // both half widths together, as with aligned half extents of 1 and centres 2.5 apart.
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
  }
  // The nine axes perpendicular to one edge of each box. They are not normalized, since both sides
  // of the comparison scale by the same length.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// The core of a shape that is not a box, as a segment (a point is a segment of no length).
void coreSegment(const WorldShape& s, Vec3& p0, Vec3& p1) {
  if (s.kind == ShapeKind::Capsule) {
    p0 = s.segmentStart();
    p1 = s.segmentEnd();
  } else {
    p0 = p1 = s.center;
  }
}

// Solves t^2 + 2bt + cc = 0, whose first coefficient is 1 because d is a unit vector, and takes
// the smaller root as the entry. For a centre 5 ahead and radius 1, b = -5, cc = 24 and disc = 1,
// so t = 4.
bool raySphere(Vec3 c, float r, Vec3 o, Vec3 d, float& t) {
  const Vec3 m = o - c;
  const float b = dot(m, d);
  const float cc = dot(m, m) - r * r;
  if (cc <= 0 || b > 0) return false;  // starts inside, or points away
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

}  // namespace

float WorldShape::boundRadius() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return radius;
    case ShapeKind::Capsule:
      return halfLength + radius;
    case ShapeKind::Box:
      return halfExtents.length();
  }
  return 0;
}

Aabb WorldShape::bounds() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return {center - Vec3::one() * radius, center + Vec3::one() * radius};
    case ShapeKind::Capsule: {
      const Vec3 a = segmentStart(), b = segmentEnd(), r = Vec3::one() * radius;
      return {Vec3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r,
              Vec3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r};
    }
    case ShapeKind::Box: {
      Vec3 e;
      for (int i = 0; i < 3; ++i) {
        const float h = get(halfExtents, i);
        // Absolute values add up the reach of each box axis along the world axes: a cube of half
        // extent 1 turned 45 degrees about the vertical reaches 1.41 along x.
        e += Vec3{std::abs(axis[i].x), std::abs(axis[i].y), std::abs(axis[i].z)} * h;
      }
      return {center - e, center + e};
    }
  }
  return {center, center};
}

bool overlapsSphere(const WorldShape& s, Vec3 c, float r) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const float rr = r + s.radius;
      return (c - s.center).lengthSquared() <= rr * rr;
    }
    case ShapeKind::Capsule: {
      const float rr = r + s.radius;
      return (c - closestOnSegment(c, s.segmentStart(), s.segmentEnd())).lengthSquared() <= rr * rr;
    }
    case ShapeKind::Box: {
      const Vec3 l = toLocal(s, c);
      return (l - clampToBox(l, s.halfExtents)).lengthSquared() <= r * r;
    }
  }
  return false;
}

bool overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return boxesOverlap(a, b);
  // Swaps the arguments so that b is not a box from here on. It recurs at most once, since two
  // boxes have already returned.
  if (b.kind == ShapeKind::Box) return overlap(b, a);
  Vec3 p0, p1;
  coreSegment(b, p0, p1);
  if (a.kind == ShapeKind::Box) return segmentToCore(a, p0, p1).distance <= b.radius;
  Vec3 q0, q1, ca, cb;
  coreSegment(a, q0, q1);
  closestSegmentSegment(q0, q1, p0, p1, ca, cb);
  const float rr = a.radius + b.radius;
  return (ca - cb).lengthSquared() <= rr * rr;
}

Vec3 closestPoint(const WorldShape& s, Vec3 p) {
  if (s.kind == ShapeKind::Box) return fromLocal(s, clampToBox(toLocal(s, p), s.halfExtents));
  const Vec3 core =
      s.kind == ShapeKind::Capsule ? closestOnSegment(p, s.segmentStart(), s.segmentEnd()) : s.center;
  const Vec3 d = p - core;
  const float len = d.length();
  // The comparison also catches p on the core itself, where len is 0 and the division would fail.
  return len <= s.radius ? p : core + d * (s.radius / len);
}

CoreContact segmentToCore(const WorldShape& s, Vec3 p0, Vec3 p1) {
  CoreContact c;
  switch (s.kind) {
    case ShapeKind::Sphere:
      c.onCore = s.center;
      c.onSegment = closestOnSegment(s.center, p0, p1);
      break;
    case ShapeKind::Capsule:
      closestSegmentSegment(p0, p1, s.segmentStart(), s.segmentEnd(), c.onSegment, c.onCore);
      break;
    case ShapeKind::Box: {
      const Vec3 l0 = toLocal(s, p0);
      const Vec3 ld = toLocal(s, p1) - l0;
      float t;
      segmentBoxLocal(l0, ld, s.halfExtents, t);
      const Vec3 at = l0 + ld * t;
      const Vec3 onBox = clampToBox(at, s.halfExtents);
      c.onSegment = fromLocal(s, at);
      c.onCore = fromLocal(s, onBox);
      int clamped = 0;
      // Clamping returns an unclamped coordinate unchanged, so exact comparison counts the clamped
      // ones: one means a face, two an edge, three a corner, none a segment point inside the box.
      for (int i = 0; i < 3; ++i) clamped += get(onBox, i) != get(at, i);
      c.onFace = clamped == 1;
      break;
    }
  }
  c.distance = (c.onSegment - c.onCore).length();
  return c;
}

// Picks the axis with the smallest gap to its face; a tie keeps the earlier axis. Half extents (1,
// 2, 3) and a local point (0.5, -1.8, 0) leave gaps 0.5, 0.2 and 3, so depth is 0.2 and the normal
// is -axis[1].
void boxExit(const WorldShape& box, Vec3 p, Vec3& normal, float& depth) {
  const Vec3 l = toLocal(box, p);
  depth = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    const float li = get(l, i);
    const float pen = get(box.halfExtents, i) - std::abs(li);
    if (pen < depth) {
      depth = pen;
      normal = li < 0 ? -box.axis[i] : box.axis[i];
    }
  }
}

// distance is written only on a hit, but normal may already be set when maxDistance turns the hit
// down, so use neither after false.
bool raycast(const WorldShape& s, Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) {
  float t = std::numeric_limits<float>::max();
  switch (s.kind) {
    case ShapeKind::Sphere:
      if (!raySphere(s.center, s.radius, o, d, t)) return false;
      normal = (o + d * t - s.center).normalized();
      break;
    case ShapeKind::Capsule: {
      const Vec3 a = s.segmentStart(), b = s.segmentEnd();
      // raySphere rejects origins inside the end spheres only, so an origin inside the cylinder
      // has to be caught here. The surface counts as inside.
      if ((o - closestOnSegment(o, a, b)).lengthSquared() <= s.radius * s.radius) return false;
      // The capsule is the union of its lateral cylinder and two end spheres; a ray from
      // outside enters it where it first enters one of them.
      Vec3 core;
      const Vec3 ba = b - a, oa = o - a;
      const float baba = dot(ba, ba), bard = dot(ba, d), baoa = dot(ba, oa);
      // Near 0 when the ray runs along the axis or the segment has no length; the end spheres
      // alone then decide.
      const float qa = baba - bard * bard;
      if (qa > kEpsilon) {
        const float qb = baba * dot(d, oa) - baoa * bard;
        const float qc = baba * dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
        const float h = qb * qb - qa * qc;
        if (h < 0) return false;  // misses the infinite cylinder, which holds the capsule
        const float tc = (-qb - std::sqrt(h)) / qa;
        const float y = baoa + tc * bard;
        // y runs from 0 to baba along the segment. Outside that range the hit is on the endless
        // cylinder but not on the capsule's side.
        if (tc >= 0 && y > 0 && y < baba) {
          t = tc;
          core = a + ba * (y / baba);
        }
      }
      float ts;
      if (raySphere(a, s.radius, o, d, ts) && ts < t) t = ts, core = a;
      if (raySphere(b, s.radius, o, d, ts) && ts < t) t = ts, core = b;
      if (t == std::numeric_limits<float>::max()) return false;
      normal = (o + d * t - core).normalized();
      break;
    }
    case ShapeKind::Box: {
      const Vec3 lo = toLocal(s, o);
      const Vec3 ld{dot(d, s.axis[0]), dot(d, s.axis[1]), dot(d, s.axis[2])};
      float enter = -std::numeric_limits<float>::max(), exit = std::numeric_limits<float>::max();
      int axis = 0;
      float sign = 1;
      for (int i = 0; i < 3; ++i) {
        const float oi = get(lo, i), di = get(ld, i), hi = get(s.halfExtents, i);
        // A ray parallel to this slab either lies outside it and misses, or is not bounded by it.
        if (std::abs(di) < kEpsilon) {
          if (std::abs(oi) > hi) return false;
          continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box once it has entered every slab, so the latest entry counts and
        // names the face. From x = -3 towards +x with half extent 1, t1 = 2, t2 = 4 and the normal
        // is -axis[0].
        if (t1 > enter) {
          enter = t1;
          axis = i;
          sign = di > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
      }
      if (enter > exit || enter < 0) return false;  // missed, or started inside
      t = enter;
      normal = s.axis[axis] * sign;
      break;
    }
  }
  if (t > maxDistance) return false;
  distance = t;
  return true;
}

}  // namespace sd
