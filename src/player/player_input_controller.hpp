#pragma once
// The on-foot player's movement: the named axes become the motor's wish direction, "Jump"
// its jump button; on top of the motor come a sprint that drains stamina, stamina recovery
// after a rest, double-tap dodge rolls in four directions, a jump with its animation lock,
// and the stamina bar at the bottom of the screen while stamina is in use.
//
// Nothing moves while the status component freezes the player (the wish is zeroed) or the
// game is paused (time scale 0: the motor keeps its last input, stamina stands still). While
// rolling, the roll's own motion is the only thing that runs.
#include <string>

#include "platform/animation/animation_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class Animator;
class CharacterController;
class CharacterMotor;
class CharacterStatus;
class Gui;
class JoystickEvent;
class StateMachineAttackAnimator;

struct DodgeSetting {
  static void describe(Describer<DodgeSetting>& d);
  bool canDodgeRoll = false;
  int32_t staminaUse = 25;
  AnimationClip dodgeForward, dodgeLeft, dodgeRight, dodgeBack;
};

class PlayerInputControllerC : public Component {
 public:
  static void describe(Describer<PlayerInputControllerC>& d);

  Handle<GameObject> mainModel;
  float walkSpeed = 6;     // units per second, restored when a sprint ends
  float sprintSpeed = 12;  // units per second while sprinting
  bool canSprint = true;
  bool sprint = false;
  bool recover = false;
  float staminaRecover = 1.4f;  // seconds of rest before recovery adds its first point
  float useStamina = 0.04f;     // seconds per stamina point while sprinting
  bool dodging = false;
  std::string staminaGauge;   // texture of the bar's fill
  std::string staminaBorder;  // texture of the bar's frame
  float maxStamina = 100;
  float stamina = 100;
  float lastTime = 0;  // game time of the last direction tap, shared by all four directions
  float recoverStamina = 0;
  Vec3 dir{0, 0, 1};  // the roll's direction in the player's own space
  bool useMecanim = true;
  bool alwJump = false;
  DodgeSetting dodgeRollSetting;
  Handle<CharacterMotor> motor;
  Handle<CharacterController> controller;
  Handle<JoystickEvent> joystickevent;

 protected:
  void start() override;
  void update() override;
  void onGUI() override;

 private:
  bool grounded() const;
  void detectRolls();
  void tryRoll(bool pressed, bool conditions, float minGap, float maxGap, bool axisTest, Vec3 direction,
               const AnimationClip& clip);
  void endSprint();
  Routine sprintDrain();
  Routine roll(AnimationClip clip);
  Routine jumpLock();

  Handle<CharacterStatus> status_;
  Handle<StateMachineAttackAnimator> attackAnimator_;
  Gui* gui_ = nullptr;
};

}  // namespace sd
