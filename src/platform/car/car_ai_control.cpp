/*
 * Drives a car along waypoints by writing its throttle, steering and brake inputs in every fixed
 * step. start collects the waypoints, and the trigger callbacks keep the list of brake zones the
 * car is in. A step first moves on from a passed waypoint, then steers for a point on the lane,
 * then lowers one wanted speed for zones, corners and obstacles, and last turns the speed error
 * into pedals. The limits combine by minimum, so the strictest wins. Speeds are in km/h and
 * distances in metres, hence the factors of 3.6.
 */
#include "platform/car/car_ai_control.hpp"

#include <algorithm>
#include <cmath>

#include "platform/car/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd {

void BrakeZone::describe(Describer<BrakeZone>& d) { SD_FIELD(d, targetSpeed); }
SD_REGISTER_COMPONENT(BrakeZone);

void CarAIControl::start() {
  car_ = gameObject().getComponent<CarController>();
  body_ = gameObject().getComponent<Rigidbody>();
  if (!car_) log::error("CarAIControl on '{}': no CarController on the object", gameObject().path());
  points_.clear();
  if (GameObject* r = route.get())
    for (Transform* t : r->transform().children()) points_.emplace_back(&t->gameObject());
  if (points_.empty()) log::warn("CarAIControl on '{}': the route has no waypoints", gameObject().path());
  zones_.reserve(4);
  // An index already in range is kept, so a car can be set to start partway along its route.
  if (waypointIndex < 0 || waypointIndex >= waypointCount()) {
    float best = std::numeric_limits<float>::max();
    const Vec3 p = transform().position();
    for (int i = 0; i < waypointCount(); ++i)
      if (GameObject* o = points_[static_cast<size_t>(i)].get())
        if (const float d = (o->transform().position() - p).lengthSquared(); d < best) {
          best = d;
          waypointIndex = i;
        }
  }
}

// Leaves the car braking with its wheels straight, instead of with the inputs of the last step.
void CarAIControl::onDisable() {
  if (CarController* car = car_.get()) {
    car->throttleInput = 0;
    car->steerInput = 0;
    car->brakeInput = 1;
  }
}

void CarAIControl::onTriggerEnter(Collider& other) {
  // A zone is listed once even if it reports entering again, so a single exit removes it.
  if (auto* zone = other.gameObject().getComponent<BrakeZone>())
    if (std::find(zones_.begin(), zones_.end(), zone) == zones_.end()) zones_.emplace_back(zone);
}

void CarAIControl::onTriggerExit(Collider& other) {
  if (auto* zone = other.gameObject().getComponent<BrakeZone>()) std::erase(zones_, Handle<BrakeZone>(zone));
}

float CarAIControl::zoneLimit() const {
  // Outside all zones the limit is the largest float, which leaves the cruise speed as it is in
  // the caller's minimum. Zones that no longer exist are skipped.
  float limit = std::numeric_limits<float>::max();
  for (const auto& z : zones_)
    if (const BrakeZone* b = z.get()) limit = std::min(limit, b->targetSpeed);
  return limit;
}

GameObject* CarAIControl::point(int index) const {
  const int n = waypointCount();
  if (n == 0) return nullptr;
  if (index < 0 || index >= n) {
    if (!loop) return nullptr;
    // The remainder of a negative number is negative in C++, hence the added n: with 5 waypoints,
    // -1 becomes 4, the last one.
    index = (index % n + n) % n;
  }
  return points_[static_cast<size_t>(index)].get();
}

namespace {
// Drops the height, so slopes and waypoints set above the road do not affect distances along it.
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void CarAIControl::fixedUpdate() {
  CarController* car = car_.get();
  if (!car || waypointIndex < 0) return;
  const Transform& self = transform();
  const Vec3 here = self.position();
  GameObject* target = point(waypointIndex);
  // A waypoint is passed once the car is near it or beyond it along its segment.
  if (target) {
    const Vec3 b = target->transform().position();
    GameObject* prev = point(waypointIndex - 1);
    const Vec3 dir = prev ? flat(b - prev->transform().position()).normalized() : Vec3{};
    // Catches a car that goes by too wide for the radius. On a segment from z = 0 to z = 10, a car
    // at x = 8, z = 12 is 8.2 m from the waypoint but 2 m past it. The first waypoint of an open
    // route has no segment, so only the radius counts there.
    const bool beyond = prev && dot(flat(here - b), dir) > 0;
    if (distance(flat(b), flat(here)) < reachRadius || beyond) {
      if (waypointIndex + 1 < waypointCount()) {
        target = point(++waypointIndex);
      } else if (loop) {
        target = point(waypointIndex = 0);
      } else {
        // The index stays on the last waypoint, so the next step makes the same test and the car
        // remains stopped.
        target = nullptr;  // the route is done
      }
    }
  }
  float wanted = std::min(cruiseSpeed, zoneLimit());
  if (!target) {
    wanted = 0;
  } else {
    // Aim at a point a little ahead on the lane (the segment from the last waypoint), so the car
    // keeps to its lane instead of cutting across towards the next waypoint.
    const Vec3 b = target->transform().position();
    Vec3 aim = b;
    if (GameObject* prev = point(waypointIndex - 1)) {
      const Vec3 a = prev->transform().position();
      const Vec3 seg = flat(b - a);
      const float length = seg.length();
      // A shorter segment has no dependable direction, so the aim stays on the waypoint itself.
      if (length > 0.1f) {
        const Vec3 dir = seg / length;
        // The car's progress along the segment plus the look ahead: 10 m along at 36 km/h gives 10
        // + 4 + 3 = 17 m.
        const float along = dot(flat(here - a), dir) + lookAhead + 0.3f * std::abs(car->speedKmh) / 3.6f;
        if (along < length) {
          aim = a + dir * along;
        } else if (GameObject* next = point(waypointIndex + 1)) {
          const Vec3 out = flat(next->transform().position() - b);
          // What is left over continues on the next segment, at most to its end: 33 m along a 30 m
          // segment aims 3 m beyond the corner. At the end of an open route the aim stays on the
          // last waypoint.
          aim = b + out.normalized() * std::min(along - length, out.length());
        }
      }
    }
    const Vec3 local = self.inverseTransformPoint(aim);
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;  // positive: to the right
    // Full lock is 1: an aim 15 degrees to the right with a maximum of 30 steers 0.5. The floor of
    // 1 degree avoids a division by zero.
    car->steerInput = std::clamp(angle / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // Slow down for the turn at the waypoint ahead, once it is within braking reach.
    const int nextIndex = waypointIndex + 1 < waypointCount() ? waypointIndex + 1 : (loop ? 0 : -1);
    if (GameObject* next = nextIndex >= 0 ? points_[static_cast<size_t>(nextIndex)].get() : nullptr) {
      const Vec3 in = (target->transform().position() - self.position()).normalized();
      const Vec3 out = (next->transform().position() - target->transform().position()).normalized();
      // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN, hence
      // the clamp.
      const float turn = std::acos(std::clamp(dot(in, out), -1.0f, 1.0f)) * kRad2Deg;
      const float share = std::clamp(turn / 90.0f, 0.0f, 1.0f);
      // A 45 degree turn is half a right angle, so a cruise of 50 and a corner speed of 20 give
      // 35. Sharper turns than 90 degrees stay at the corner speed.
      const float cornerLimit = cruiseSpeed + (cornerSpeed - cruiseSpeed) * share;
      const float v = car->speedKmh / 3.6f, vc = cornerLimit / 3.6f;
      // The distance needed to slow from v to vc: from 50 to 20 km/h it is (13.9² - 5.6²) / 8,
      // about 20 m. The reach radius is added because the waypoint counts as passed that much
      // earlier.
      const float brakingReach = v > vc ? (v * v - vc * vc) / (2 * 4.0f) : 0;  // at 4 m/s^2
      if (distance(flat(b), flat(here)) < brakingReach + reachRadius) wanted = std::min(wanted, cornerLimit);
    }
  }
  // Keep the distance to whatever stands on the road ahead.
  if (Physics* physics = world().system<Physics>()) {
    const Vec3 from = self.transformPoint(sensorOffset);
    // A hit on the car's own body is ignored. Otherwise each metre beyond the kept distance allows
    // 3.6 km/h: an obstacle at 15 m with 5 m kept allows 36, and one at 5 m or nearer stops the
    // car.
    if (auto hit = physics->raycast(from, self.forward(), sensorRange, obstacleLayers.value))
      if (hit->collider->attachedRigidbody() != body_.get())
        wanted = std::min(wanted, std::max(0.0f, (hit->distance - keepDistance) * 3.6f));
  }
  speedLimit = wanted;
  const float error = wanted - car->speedKmh;
  // Ten km/h of error means a full pedal, so 5 too fast brakes at 0.5. The error has one sign, so
  // these two lines never press both pedals.
  car->throttleInput = std::clamp(error / 10.0f, 0.0f, 1.0f);
  car->brakeInput = std::clamp(-error / 10.0f, 0.0f, 1.0f);
  // The proportional brake fades as the car slows, to 0.2 at 2 km/h, so full brake takes over near
  // standstill.
  if (wanted < 1 && car->speedKmh < 3) car->brakeInput = 1;  // hold still
}

void CarAIControl::describe(Describer<CarAIControl>& d) {
  SD_FIELD(d, route);
  SD_FIELD(d, loop);
  SD_FIELD(d, cruiseSpeed);
  SD_FIELD(d, cornerSpeed);
  SD_FIELD(d, reachRadius);
  SD_FIELD(d, lookAhead);
  SD_FIELD(d, sensorRange);
  SD_FIELD(d, keepDistance);
  SD_FIELD(d, sensorOffset);
  SD_FIELD(d, obstacleLayers);
  SD_FIELD(d, waypointIndex);
  SD_FIELD(d, speedLimit);
}
SD_REGISTER_COMPONENT(CarAIControl);

}  // namespace sd
