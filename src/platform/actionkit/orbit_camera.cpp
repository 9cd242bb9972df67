/*
 * Places two cameras after a target in `lateUpdate`. The orbit camera keeps its heading in `yaw`,
 * which the turn axis changes and which is either written to the character or read back from it;
 * `wantedPosition` turns that heading into a place, reached by easing each frame or at once by
 * `snap`. The minimap camera keeps no state and simply copies a position.
 */
#include "platform/actionkit/orbit_camera.hpp"

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"

namespace sd {

void OrbitCamera::start() {
  if (const GameObject* t = target.get()) yaw = t->transform().eulerAngles().y;
  snap();
}

Vec3 OrbitCamera::wantedPosition(const Transform& t) const {
  const Quat heading = Quat::euler(0, yaw, 0);
  const Vec3 look = t.position() + Vec3{0, targetHeight, 0};
  // With yaw 0, a target at the origin and the default sizes, the look point is (0, 1.6, 0) and
  // the camera belongs at (0, 2.8, -5).
  return look - heading * Vec3::forward() * distance + Vec3{0, height, 0};
}

void OrbitCamera::snap() {
  const GameObject* t = target.get();
  if (!t) return;
  transform().setPosition(wantedPosition(t->transform()));
  transform().lookAt(t->transform().position() + Vec3{0, targetHeight, 0});
}

void OrbitCamera::lateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  const float turn = turnAxis.empty() ? 0 : world().input().getAxis(turnAxis);
  yaw += turn * turnSpeed * dt;
  if (turnTarget || lockOn) {
    // The view leads the character while it turns (or aims); otherwise it follows the
    // character's own heading (a start point, a knock-back, a script).
    if (turnedFor_ != target) {
      // The target may be a child such as an aim point, so the object to rotate is the one holding
      // the controller, or the target itself without one.
      turnedFor_ = target;
      auto* mover = t->getComponentInParent<CharacterController>();
      turned_ = mover ? &mover->gameObject() : t;
    }
    if (GameObject* character = turned_.get()) {
      const Vec3 e = character->transform().eulerAngles();
      // Only the heading is written, so the character keeps its own pitch and roll.
      if (turn != 0 || lockOn)
        character->transform().setEulerAngles({e.x, yaw, e.z});
      else
        yaw = e.y;
    }
  }
  // The exponential makes easing independent of frame rate: at sharpness 10, one step of 0.1 s
  // covers about 63% of the gap, and two steps of 0.05 s cover the same.
  const float k = 1 - std::exp(-followSharpness * dt);
  transform().setPosition(lerp(transform().position(), wantedPosition(t->transform()), k));
  transform().lookAt(t->transform().position() + Vec3{0, targetHeight, 0});
}

void OrbitCamera::describe(Describer<OrbitCamera>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, targetHeight);
  SD_FIELD(d, lockOn);
  SD_FIELD(d, distance);
  SD_FIELD(d, height);
  SD_FIELD(d, followSharpness);
  SD_FIELD(d, turnAxis);
  SD_FIELD(d, turnSpeed);
  SD_FIELD(d, turnTarget);
  SD_FIELD(d, yaw);
  SD_OP(d, snap);
}
SD_REGISTER_COMPONENT(OrbitCamera);

void MinimapCamera::lateUpdate() {
  const GameObject* t = target.get();
  if (t && !t->activeInHierarchy()) {
    t = nullptr;
    // List order is the priority: the first active entry wins, and with none the camera keeps its
    // last place.
    for (const Handle<GameObject>& h : followWhenHidden)
      if (const GameObject* o = h.get(); o && o->activeInHierarchy()) {
        t = o;
        break;
      }
  }
  if (!t) return;
  const Vec3 p = t->transform().position();
  transform().setPositionAndRotation({p.x, p.y + height, p.z}, Quat::euler(90, 0, 0));
}

void MinimapCamera::describe(Describer<MinimapCamera>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, followWhenHidden);
  SD_FIELD(d, height);
}
SD_REGISTER_COMPONENT(MinimapCamera);

}  // namespace sd
