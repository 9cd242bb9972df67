/*
 * Turns each frame's wish into movement: `step` eases the horizontal velocity toward
 * `desiredVelocity`, applies a jump or gravity to the vertical part, and moves the controller
 * found in `start`. The collision flags of that move set `grounded`, which the next step reads to
 * pick its acceleration and allow a jump. `movement.velocity` carries over, so the clamps after
 * the move decide where the next step begins.
 */
#include "platform/actionkit/character_motor.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/physics/character_controller.hpp"

namespace sd {

void CharacterMotor::start() {
  controller_ = gameObject().getComponent<CharacterController>();
  if (!controller_)
    log::error("CharacterMotor on '{}': no CharacterController on the object", gameObject().path());
}

Vec3 CharacterMotor::desiredVelocity() const {
  Vec3 wish = inputMoveDirection;
  wish.y = 0;
  const float length = wish.length();
  if (length < 1e-6f) return {};
  // Shorter wishes keep their length, so a stick pushed halfway asks for half speed, while a
  // diagonal (1, 0, 1) gains nothing over a straight push.
  if (length > 1) wish = wish / length;
  Vec3 local = transform().inverseTransformDirection(wish);
  local.x *= movement.maxSidewaysSpeed;
  local.z *= local.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed;
  local.y = 0;
  Vec3 world = transform().transformDirection(local);
  world.y = 0;
  return world;
}

void CharacterMotor::step(float dt) {
  CharacterController* cc = controller_.get();
  if (!cc || dt <= 0) return;
  Vec3 v = movement.velocity;
  const Vec3 wanted = canControl ? desiredVelocity() : Vec3{};
  const float accel = grounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
  const Vec3 horizontal = moveTowards(Vec3{v.x, 0, v.z}, wanted, accel * dt);
  v.x = horizontal.x;
  v.z = horizontal.z;

  if (!inputJump) jumpHeld_ = false;
  if (grounded && canControl && jumping.enabled && inputJump && !jumpHeld_) {
    // Take-off speed follows from v² = 2gh: gravity 20 and height 1.2 give sqrt(48), about 6.9
    // units per second. The max keeps a negative height out of the square root.
    v.y = std::sqrt(2 * movement.gravity * std::max(jumping.baseHeight, 0.0f));
    jumping.jumping = true;
    jumpHeld_ = true;
    grounded = false;
  } else {
    v.y = std::max(v.y - movement.gravity * dt, -movement.maxFallSpeed);
  }

  const CollisionFlags flags = cc->move(v * dt);
  grounded = has(flags, CollisionFlags::Below);
  if (grounded) {
    // Standing: the fall speed starts over, and a small pull keeps the capsule on slopes.
    v.y = std::min(v.y, 0.0f);
    if (v.y < -1) v.y = -1;
    jumping.jumping = false;
  }
  // A ceiling ends the rise at once; otherwise the capsule would press against it until gravity
  // used up the speed.
  if (has(flags, CollisionFlags::Above) && v.y > 0) v.y = 0;
  movement.velocity = v;
}

void CharacterMotorMovement::describe(Describer<CharacterMotorMovement>& d) {
  SD_FIELD(d, maxForwardSpeed);
  SD_FIELD(d, maxSidewaysSpeed);
  SD_FIELD(d, maxBackwardsSpeed);
  SD_FIELD(d, maxGroundAcceleration);
  SD_FIELD(d, maxAirAcceleration);
  SD_FIELD(d, gravity);
  SD_FIELD(d, maxFallSpeed);
  SD_FIELD(d, velocity);
}

void CharacterMotorJumping::describe(Describer<CharacterMotorJumping>& d) {
  SD_FIELD(d, enabled);
  SD_FIELD(d, baseHeight);
  SD_FIELD(d, jumping);
}

void CharacterMotor::describe(Describer<CharacterMotor>& d) {
  SD_FIELD(d, canControl);
  SD_FIELD(d, inputMoveDirection);
  SD_FIELD(d, inputJump);
  SD_FIELD(d, movement);
  SD_FIELD(d, jumping);
  SD_FIELD(d, grounded);
}
SD_REGISTER_COMPONENT(CharacterMotor);

}  // namespace sd
