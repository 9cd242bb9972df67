/*
 * Places the camera once per frame, either at a fixed viewpoint or behind the target. Switch picks
 * the branch in lateUpdate, and the viewpoint branch returns early, so heading smoothing pauses
 * there and resumes from the camera's current rotation. When following, the smoothed heading and
 * fixed pitch give a rotation, which gives the backward direction along which the camera is set.
 * ManViewSet and CarViewSet only change the numbers the next frame uses.
 */
#include "vehicles/vehicle_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace sd {

namespace {
// The line-of-sight ray runs this far above the camera's anchor.
constexpr float kSightRise = 5;
constexpr float kViewpointTurnRate = 5;  // blend factor per second toward a viewpoint's rotation

// The signed difference target - current in (-180, 180].
float deltaAngle(float current, float target) {
  // From 350 to 10 the remainder is -340, which becomes 20: a short turn through zero instead of a
  // long one back.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Quat nlerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float dotAB = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  const float s = dotAB < 0 ? -1.0f : 1.0f;  // the shorter way round
  return Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
              a.w + (s * b.w - a.w) * t}
      .normalized();
}
}  // namespace

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  // The goal is unwrapped to lie within half a turn of current, so the result may leave the 0 to
  // 360 range.
  const float goal = current + deltaAngle(current, target);
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - goal;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Never overshoot the goal.
  if ((goal - current > 0) == (out > goal)) {
    out = goal;
    velocity = dt > 0 ? (out - goal) / dt : 0;
  }
  return out;
}

void VehicleCamera::CamSwitch() {
  ++Switch;
  // With two viewpoints the values run 0, 1, 2, 0; with none, 1 is already past the end and
  // following continues.
  if (Switch > static_cast<int32_t>(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::ManViewSet() {
  smooth = 0.3f;
  distance = 2.75f;
  height = 1.7f;
  Angle = 18.18f;
}

void VehicleCamera::CarViewSet() {
  smooth = 0.3f;
  distance = 7.13f;
  height = 0.97f;
  Angle = 25;
}

void VehicleCamera::lateUpdate() {
  if (world().input().getKeyDown("c")) CamSwitch();
  const float dt = time().deltaTime;
  if (Switch > 0) {
    // The index relies on Switch staying within the list, as CamSwitch keeps it. A viewpoint that
    // is gone leaves the camera where it is.
    if (GameObject* view = cameraSwitchView[static_cast<size_t>(Switch - 1)].get()) {
      transform().setPosition(view->transform().position());
      // The position jumps at once but the rotation eases in; a frame of 0.2 s or more completes
      // the turn.
      transform().setRotation(
          nlerp(transform().rotation(), view->transform().rotation(), dt * kViewpointTurnRate));
    }
    return;
  }
  GameObject* t = target.get();
  if (!t) return;
  const float heading =
      smoothDampAngle(transform().eulerAngles().y, t->transform().eulerAngles().y, yVelocity, smooth, dt);
  const Quat rotation = Quat::euler(Angle, heading, 0);
  transform().setRotation(rotation);
  // A downward pitch tilts this direction up: at 25 degrees and distance 7.13 the camera sits
  // about 3.0 above the anchor and 6.5 behind it.
  const Vec3 back = rotation * Vec3{0, 0, -1};
  const Vec3 anchor = t->transform().position() + Vec3{0, height, 0};
  float d = distance;
  if (lineOfSightMask.value != 0)
    if (auto* physics = world().system<Physics>())
      if (auto hit = physics->raycast(anchor + Vec3{0, kSightRise, 0}, back, distance, lineOfSightMask.value))
        d = hit->distance;
  transform().setPosition(anchor + back * d);
}

void VehicleCamera::describe(Describer<VehicleCamera>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, smooth);
  SD_FIELD(d, distance);
  SD_FIELD(d, height);
  SD_FIELD(d, Angle);
  SD_FIELD(d, cameraSwitchView);
  SD_FIELD(d, lineOfSightMask);
  SD_FIELD(d, yVelocity);
  SD_FIELD(d, Switch);
  SD_OP(d, CamSwitch);
  SD_OP(d, ManViewSet);
  SD_OP(d, CarViewSet);
}
SD_REGISTER_COMPONENT(VehicleCamera);

}  // namespace sd
