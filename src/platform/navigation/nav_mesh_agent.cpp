/*
 * Walks an agent along a Detour path corridor and keeps its transform in step with it. A request
 * samples the goal, marks the agent Pending and queues a search; search() fills the corridor and
 * makes it Ready; step() then steers toward the next corner. Placement comes before everything
 * else, because polygon ids hold only for the mesh generation they were read from, so the entry
 * points go through onCurrentMesh() or place() before they query. The corridor, position_ and
 * written_ must agree, which is why moves end by reading the corridor's position back and writing
 * the transform.
 */
#include "platform/navigation/nav_mesh_agent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/detour_state.hpp"

namespace sd {
namespace {

// How far from its position an agent looks for the mesh when it is placed.
constexpr Vec3 kPlaceExtents{2.0f, 2.0f, 2.0f};
// A goal that moved less than this is dragged along the mesh instead of searched anew...
constexpr float kDragLimit = 2.0f;
// ...and a dragged path is searched again at most this often, since dragging can leave detours.
constexpr double kRefreshSeconds = 1.0;
// A transform moved from outside by more than this re-places the agent instead of sliding it.
constexpr float kSlideLimit = 1.0f;
// Arrival tolerance for a stopping distance of zero.
constexpr float kArriveEpsilon = 0.01f;
// Steering uses just the first corner; the others make the remaining distance more accurate.
constexpr int kCorners = 4;

// Detour takes points as float arrays, so a Vec3 is copied into one for the length of a call.
struct DtPoint {
  float v[3];
  explicit DtPoint(Vec3 p) : v{p.x, p.y, p.z} {}
};
Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }
float flatDistance(Vec3 a, Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

// Constructor and destructor are defined here because Path is incomplete in the header, and
// unique_ptr needs the full type to delete it.
NavMeshAgent::NavMeshAgent() : path_(std::make_unique<Path>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::describe(Describer<NavMeshAgent>& d) {
  SD_FIELD(d, speed);
  SD_FIELD(d, angularSpeed);
  SD_FIELD(d, acceleration);
  SD_FIELD(d, stoppingDistance);
  SD_FIELD(d, autoBraking);
  SD_FIELD(d, baseOffset);
  SD_FIELD(d, updatePosition);
  SD_FIELD(d, updateRotation);
  SD_FIELD(d, isStopped);
}
SD_REGISTER_COMPONENT(NavMeshAgent);

// --- life cycle ------------------------------------------------------------------------------

void NavMeshAgent::awake() {
  path_->corridor.init(kMaxAgentPath);
  // This may stay null: setDestination, warp and place test it, while step and search stop at
  // onCurrentMesh() before using it.
  nav_ = world().system<Navigation>();
  if (!nav_)
    log::error("'{}': NavMeshAgent needs the navigation service; the agent stays put", gameObject().path());
}

void NavMeshAgent::onEnable() {
  if (nav_) nav_->addAgent(*this);
  // It may have been moved while disabled: it is placed again where it stands on first use.
  generation_ = 0;
  state_ = State::None;
}

void NavMeshAgent::onDisable() {
  if (nav_) nav_->removeAgent(*this);
  generation_ = 0;
  state_ = State::None;
  velocity_ = {};
}

// --- requests --------------------------------------------------------------------------------

bool NavMeshAgent::setDestination(Vec3 target) {
  // onCurrentMesh() can place the agent right here, so a destination can be set before the first
  // step after enabling.
  if (!nav_ || !isActiveAndEnabled() || !onCurrentMesh()) return false;
  dtPolyRef ref = 0;
  Vec3 onMesh;
  if (!nav_->queries().nearestGoal(nav_->generation(), target, ref, onMesh)) return false;
  if (state_ != State::None && ref == path_->goalRef && onMesh == goal_)
    return true;  // asked again each frame

  // Only a Ready agent has a corridor worth adapting; a Pending one just gets its goal replaced
  // below.
  if (state_ == State::Ready) {
    // The nearest reachable point of a goal that moved within the same polygon stays put.
    if (partial_ && ref == path_->goalRef) {
      goal_ = onMesh;
      return true;
    }
    const Vec3 oldEnd = fromDt(path_->corridor.getTarget());
    // Height is ignored. A goal moved from (10, 0, 5) to (11, 0, 6) is 1.41 m away and is dragged;
    // one moved to (13, 0, 5) is 3 m away and is searched.
    if (!partial_ && flatDistance(oldEnd, onMesh) <= kDragLimit) {
      const DtPoint p(onMesh);
      // Dragging slides the end along the mesh and can be stopped by an edge, so the result counts
      // only if it ends in the goal's polygon within 1 cm of the goal. Otherwise the full search
      // below replaces the corridor.
      if (path_->corridor.moveTargetPosition(p.v, nav_->queries().query.get(), &nav_->queries().filter) &&
          path_->corridor.getLastPoly() == ref &&
          flatDistance(fromDt(path_->corridor.getTarget()), onMesh) < kArriveEpsilon) {
        goal_ = onMesh;
        path_->goalRef = ref;
        targetDragged_ = true;
        settled_ = false;
        return true;
      }
    }
  }
  goal_ = onMesh;
  path_->goalRef = ref;
  state_ = State::Pending;
  // True goes with searches the agent is waiting for in Pending; step() passes false when it still
  // has a path to follow meanwhile.
  nav_->requestSearch(*this, true);
  return true;
}

Vec3 NavMeshAgent::destination() const {
  switch (state_) {
    case State::Ready:
      // For a partial path this is the reachable end, which differs from goal_.
      return fromDt(path_->corridor.getTarget());
    case State::Pending:
      return goal_;
    case State::None:
      break;
  }
  return position_;
}

float NavMeshAgent::remainingDistance() const {
  switch (state_) {
    case State::Ready:
      return remaining_;
    case State::Pending:
      // Infinity keeps a caller's "close enough" test from passing before the path is known.
      return std::numeric_limits<float>::infinity();
    case State::None:
      break;
  }
  return 0;
}

bool NavMeshAgent::warp(Vec3 position) {
  if (!nav_ || !isActiveAndEnabled() || !nav_->ensureMesh()) return false;
  // Read before place() overwrites generation_: a goal is kept only if its polygon id belongs to
  // the current mesh. If placing fails, state_ is untouched and the old walk goes on.
  const bool hadGoal = state_ != State::None && generation_ == nav_->generation();
  if (!place(position)) return false;
  state_ = State::None;
  if (hadGoal) {
    state_ = State::Pending;
    nav_->requestSearch(*this, true);
  }
  return true;
}

void NavMeshAgent::resetPath() {
  state_ = State::None;
  velocity_ = {};
  remaining_ = 0;
  settled_ = false;
  // Zero means the agent is not placed, so the corridor has no usable first polygon. Otherwise the
  // corridor shrinks to the polygon underfoot. A search already queued does nothing, since
  // search() returns on State::None.
  if (generation_ != 0) {
    const DtPoint p(position_);
    path_->corridor.reset(path_->corridor.getFirstPoly(), p.v);
  }
}

// --- placement -------------------------------------------------------------------------------

Vec3 NavMeshAgent::transformFeet() const { return transform().position() - Vec3{0, baseOffset, 0}; }

void NavMeshAgent::writeTransform() {
  if (!updatePosition) return;
  transform().setPosition(position_ + Vec3{0, baseOffset, 0});
  // followTransform() compares the transform with this value to tell an outside move from the
  // agent's own.
  written_ = position_;
}

// Nothing but the warning flag changes on failure. On success the corridor restarts as a single
// polygon, so any old path is gone and the caller must set state_ and request a search if a goal
// remains.
bool NavMeshAgent::place(Vec3 p) {
  if (!nav_ || !nav_->ensureMesh()) return false;
  dtPolyRef ref = 0;
  Vec3 onMesh;
  if (!nav_->queries().nearest(p, kPlaceExtents, ref, onMesh)) {
    // step() retries the placement each frame, so without this flag the warning would repeat as
    // often.
    if (!warnedOffMesh_)
      log::warn(
          "'{}': NavMeshAgent is not near the navigation mesh at ({:.1f}, {:.1f}, {:.1f}); it stays put",
          gameObject().path(), p.x, p.y, p.z);
    warnedOffMesh_ = true;
    return false;
  }
  generation_ = nav_->generation();
  const DtPoint at(onMesh);
  path_->corridor.reset(ref, at.v);
  position_ = onMesh;
  velocity_ = {};
  settled_ = false;
  writeTransform();
  return true;
}

bool NavMeshAgent::onCurrentMesh() {
  if (!nav_ || !nav_->ensureMesh()) {
    generation_ = 0;
    state_ = State::None;
    return false;
  }
  if (generation_ == nav_->generation()) return true;
  // Never placed, enabled again, or the mesh was rebuilt under it: its polygon ids are stale.
  const bool hadGoal = state_ != State::None;
  // Cleared before placing: if no mesh is near, the goal is dropped and not retried.
  state_ = State::None;
  if (!place(transformFeet())) return false;
  // The goal's polygon id is as stale as the agent's, so the point is sampled again on the new
  // mesh; if that fails, the agent stands without a path.
  if (hadGoal && nav_->queries().nearestGoal(nav_->generation(), goal_, path_->goalRef, goal_)) {
    state_ = State::Pending;
    nav_->requestSearch(*this, true);
  }
  return true;
}

void NavMeshAgent::search() {
  searchedFrame_ = time().frameCount;
  searchedAt_ = time().time;
  targetDragged_ = false;
  // The goal may have been cancelled between the request and this call.
  if (!onCurrentMesh() || state_ == State::None) return;
  Navigation::Queries& q = nav_->queries();
  dtPolyRef* scratch = q.pathScratch.data();
  const DtPoint start(position_), goal(goal_);
  int count = 0;
  const dtStatus status =
      q.query->findPath(path_->corridor.getFirstPoly(), path_->goalRef, start.v, goal.v, &q.filter, scratch,
                        &count, static_cast<int>(q.pathScratch.size()));
  if (dtStatusFailed(status) || count == 0) {
    state_ = State::None;
    velocity_ = {};
    remaining_ = 0;
    return;
  }
  // findPath succeeds even when it cannot reach the goal, returning the way to the closest polygon
  // it found. A last polygon other than the goal's therefore marks a path that is blocked or cut
  // short.
  partial_ = scratch[count - 1] != path_->goalRef;
  truncated_ = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  float end[3] = {goal_.x, goal_.y, goal_.z};
  // The corridor's end must lie in its last polygon, so a partial path ends at the point there
  // closest to the goal.
  if (partial_) q.query->closestPointOnPoly(scratch[count - 1], goal.v, end, nullptr);
  path_->corridor.setCorridor(end, scratch, count);
  state_ = State::Ready;
  settled_ = false;
  // A straight-line estimate that serves until step() measures along the corners.
  remaining_ = distance(position_, fromDt(end));
}

// --- movement --------------------------------------------------------------------------------

void NavMeshAgent::followTransform() {
  if (!updatePosition) return;
  const Vec3 feet = transformFeet();
  // The limit is squared: differences under 1 mm count as rounding, not as a move.
  if ((feet - written_).lengthSquared() < 1e-6f) return;
  settled_ = false;
  if (distance(feet, position_) > kSlideLimit) {
    const bool hadGoal = state_ != State::None;
    if (!place(feet)) return;
    if (hadGoal) {
      state_ = State::Pending;
      nav_->requestSearch(*this, true);
    }
    return;
  }
  const DtPoint p(feet);
  // Slides the corridor's start along with the agent, so the path survives a small push; writing
  // the transform afterwards snaps it back onto the mesh.
  path_->corridor.movePosition(p.v, nav_->queries().query.get(), &nav_->queries().filter);
  position_ = fromDt(path_->corridor.getPos());
  writeTransform();
}

void NavMeshAgent::arrive() {
  velocity_ = {};
  // The state stays Ready, but step() returns early until a new target, an outside move, a search
  // or a placement clears this.
  settled_ = true;
}

void NavMeshAgent::faceMotion(Vec3 direction, float dt) {
  if (!updateRotation || direction.lengthSquared() < 1e-8f) return;
  const Quat now = transform().rotation();
  if (dot(now * Vec3::forward(), direction) > 0.99999f) return;  // already facing it: most frames
  const Quat want = Quat::lookRotation(direction);
  const float angle = angleBetween(now, want);
  if (angle < 1e-3f) return;
  // Turns by the share of the remaining angle that this frame allows, capped at 1 so that it
  // cannot swing past the wanted rotation.
  transform().setRotation(slerp(now, want, std::min(1.0f, angularSpeed * dt / angle)));
}

void NavMeshAgent::step(float dt) {
  if (!onCurrentMesh()) return;
  // Outside moves are taken in before steering; a long one can turn the agent Pending, which ends
  // the step below.
  followTransform();
  if (state_ == State::None) velocity_ = {};
  if (state_ != State::Ready) return;  // a pending agent keeps its speed for when its path comes
  if (isStopped) {
    velocity_ = {};
    return;
  }
  if (settled_) return;
  // A truncated path is extended once 64 or fewer of its polygons are left, while the agent still
  // has ground to cover.
  if ((truncated_ && path_->corridor.getPathCount() <= kMaxAgentPath / 4) ||
      (targetDragged_ && time().time - searchedAt_ >= kRefreshSeconds))
    nav_->requestSearch(*this, false);

  float cornerVerts[kCorners * 3];
  unsigned char cornerFlags[kCorners];
  dtPolyRef cornerPolys[kCorners];
  const int corners = path_->corridor.findCorners(cornerVerts, cornerFlags, cornerPolys, kCorners,
                                                  nav_->queries().query.get(), &nav_->queries().filter);
  // Exact up to the last corner found; beyond it the straight line to the end stands in.
  float remaining = 0;
  Vec3 previous = position_;
  for (int i = 0; i < corners; ++i) {
    const Vec3 c = fromDt(&cornerVerts[i * 3]);
    remaining += distance(previous, c);
    previous = c;
  }
  if (corners > 0 && !(cornerFlags[corners - 1] & DT_STRAIGHTPATH_END))
    remaining += distance(previous, fromDt(path_->corridor.getTarget()));
  remaining_ = remaining;
  const float arrival = std::max(stoppingDistance, kArriveEpsilon);
  if (corners == 0 || remaining <= arrival) return arrive();

  // Steering is horizontal; the height comes from the mesh when the corridor moves.
  Vec3 toCorner = fromDt(cornerVerts) - position_;
  toCorner.y = 0;
  const float cornerDistance = toCorner.length();
  if (cornerDistance < 1e-4f) return arrive();
  const Vec3 direction = toCorner / cornerDistance;

  float top = speed;
  // The speed from which braking at `acceleration` stops exactly at the stopping distance.
  if (autoBraking)
    top = std::min(top, std::sqrt(2 * acceleration * std::max(remaining - stoppingDistance, 0.0f)));
  const float current = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
  const float next = std::min(current + acceleration * dt, top);
  const float stride = std::min(next * dt, cornerDistance);  // corners are where the path turns

  const DtPoint want(position_ + direction * stride);
  path_->corridor.movePosition(want.v, nav_->queries().query.get(), &nav_->queries().filter);
  const Vec3 moved = fromDt(path_->corridor.getPos());
  // Taken from the distance really covered, so an agent held back by a mesh edge loses speed and
  // must accelerate again.
  velocity_ = (moved - position_) / dt;
  remaining_ = std::max(0.0f, remaining - distance(moved, position_));
  position_ = moved;
  if (remaining_ <= arrival) arrive();
  // Uses the direction toward the corner, not the movement achieved, so sliding along an edge does
  // not turn the agent aside.
  faceMotion(direction, dt);
  writeTransform();
}

}  // namespace sd
