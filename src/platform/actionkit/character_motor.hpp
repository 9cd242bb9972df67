#pragma once
// The character motor: walks its object's character controller toward a wish direction and
// makes it fall and jump. Movement code writes the wish (`inputMoveDirection`, world space,
// length 0..1) and the jump button (`inputJump`); the motor turns them into a velocity limited
// by its speed caps and accelerations, adds gravity, and moves the capsule once a frame with
// the scaled frame time (so a paused game moves nothing).
//
// While `canControl` is false the wish is ignored (the horizontal velocity slows to a stop) and
// no jump starts; gravity still pulls. A disabled motor does nothing at all (flight moves the
// player itself).
#include "platform/core/reflect.hpp"

namespace sd {

class CharacterController;

struct CharacterMotorMovement {
  static void describe(Describer<CharacterMotorMovement>& d);
  // Units per second along the object's own axes; the wish is scaled by these.
  float maxForwardSpeed = 6;
  float maxSidewaysSpeed = 6;
  float maxBackwardsSpeed = 4;
  // Units per second squared toward the wished velocity.
  float maxGroundAcceleration = 40;
  float maxAirAcceleration = 15;
  float gravity = 20;       // units per second squared, downward
  float maxFallSpeed = 30;  // units per second
  Vec3 velocity;            // state: the velocity of the last move
};

struct CharacterMotorJumping {
  static void describe(Describer<CharacterMotorJumping>& d);
  bool enabled = true;
  float baseHeight = 1.2f;  // height of the jump's apex above the take-off point, in units
  bool jumping = false;     // state: in the air since a jump
};

class CharacterMotor : public Component {
 public:
  static void describe(Describer<CharacterMotor>& d);

  bool canControl = true;
  Vec3 inputMoveDirection;
  bool inputJump = false;
  CharacterMotorMovement movement;
  CharacterMotorJumping jumping;
  bool grounded = false;  // state: the last move stood on something

  bool IsGrounded() const { return grounded; }
  // Moves now by the wish of this frame over `dt` seconds (update() calls it with the frame time).
  void step(float dt);

 protected:
  void start() override;
  void update() override { step(time().deltaTime); }

 private:
  // The horizontal velocity the wish asks for, within the speed caps of each local axis.
  Vec3 desiredVelocity() const;

  Handle<CharacterController> controller_;
  // A jump needs the button to be let go since the last one: holding it does not hop forever.
  bool jumpHeld_ = false;
};

}  // namespace sd
