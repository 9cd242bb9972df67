/*
 * Turns input into motor commands, roll motion and stamina changes, once per frame in update. The
 * order there matters: freeze, pause and a running roll return early and shut out what follows,
 * then come recovery, roll detection, the end of a sprint, the motor's input, and the start of a
 * sprint or jump. Timed parts run as routines that talk to update through the flags sprint,
 * dodging and alwJump. Sprints and rolls draw on one stamina pool, which onGUI shows.
 */
#include "player/player_input_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/actionkit/character_motor.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/gui.hpp"
#include "player/attack_trigger.hpp"
#include "player/character_status.hpp"
#include "player/joystick_event.hpp"

namespace sd {

namespace {
constexpr float kRollSpeed = 8;        // units per second
constexpr double kRollSeconds = 0.5;   // a roll covers 4 units
constexpr int kRollLayer = 18;         // legacy layer of the roll clips, over locomotion and attacks
constexpr float kRollMinStamina = 25;  // below this a roll is refused, whatever it costs
constexpr double kJumpLockSeconds = 3;
constexpr float kSprintEndAxis = 0.02f;
constexpr AnimatorId kRun{"run"}, kJumping{"jumping"};
constexpr std::string_view kLeftShift = "left shift";
}  // namespace

void PlayerInputControllerC::start() {
  GameObject& self = gameObject();
  motor = self.getComponent<CharacterMotor>();
  controller = self.getComponent<CharacterController>();
  status_ = self.getComponent<CharacterStatus>();
  attackAnimator_ = self.getComponent<StateMachineAttackAnimator>();
  stamina = maxStamina;
  if (!mainModel)
    if (CharacterStatus* s = status_.get()) mainModel = s->mainModel;
  // The attack component's choice replaces the value set here, so rolls and attacks use the same
  // animation path.
  if (auto* attack = self.getComponent<AttackTriggerC>()) useMecanim = attack->useMecanim;
  joystickevent = world().findObjectOfType<JoystickEvent>();
  gui_ = world().system<Gui>();
}

bool PlayerInputControllerC::grounded() const {
  const CharacterController* cc = controller.get();
  return cc && cc->isGrounded();
}

void PlayerInputControllerC::update() {
  const Input& in = world().input();
  CharacterMotor* m = motor.get();
  CharacterStatus* status = status_.get();
  // Standing before the freeze and pause returns, this holds the run flag down in every frame of
  // the jump lock.
  if (alwJump)
    if (StateMachineAttackAnimator* sm = attackAnimator_.get())
      if (Animator* a = sm->animator.get()) a->setBool(kRun, false);
  // Returning alone would not stop the player, since the motor keeps the last wish it was given.
  // Without a status component the player counts as not frozen.
  if (status && status->freeze) {
    if (m) m->inputMoveDirection = {};
    return;
  }
  const Time& t = time();
  if (t.timeScale == 0) return;
  const float dt = t.deltaTime;

  // The direction is turned into world space again each frame, so a player who turns during the
  // roll bends its path. A frame of 0.02 s moves it 0.16 units.
  if (dodging) {
    if (CharacterController* cc = controller.get())
      cc->move(transform().transformDirection(dir) * (kRollSpeed * dt));
    return;
  }

  if (recover && !sprint) {
    if (recoverStamina < staminaRecover) {
      recoverStamina += dt;
    } else {
      // After the full rest the timer is set back by just 0.02 s, so further points follow
      // quickly. With a rest of 1.4 s and frames of 0.0167 s, two frames lift 1.38 past 1.4 and
      // the third adds the next point.
      stamina += 1;
      if (stamina >= maxStamina) {
        stamina = maxStamina;
        recover = false;
        recoverStamina = 0;
      } else {
        recoverStamina = staminaRecover - 0.02f;
      }
    }
  }

  if (dodgeRollSetting.canDodgeRoll) detectRolls();

  const float h = in.getAxis("Horizontal");
  const float v = in.getAxis("Vertical");
  if (sprint && (v < kSprintEndAxis || stamina <= 0 || in.getButtonDown("Fire1") || in.getKeyUp(kLeftShift)))
    endSprint();

  // Both axes at 1 give a length of 1.41, capped to 1 so that diagonals are no faster; one axis at
  // 0.5 gives 0.25. A zero wish skips the scaling, which would divide by zero.
  Vec3 wish{h, 0, v};
  const float length = wish.length();
  if (length > 0) {
    const float scale = std::min(1.0f, length);
    wish = wish / length * (scale * scale);  // small deflections give a quadratically smaller speed
  }
  if (m) {
    m->inputMoveDirection = transform().rotation() * wish;
    m->inputJump = in.getButton("Jump");
  }

  // The raised speed takes hold in the frame after the sprint starts. The return keeps the jump
  // animation and its lock out of a sprint.
  if (sprint) {
    if (m) m->movement.maxForwardSpeed = m->movement.maxSidewaysSpeed = sprintSpeed;
    return;
  }
  if (in.getKey(kLeftShift) && v > 0 && grounded() && canSprint && stamina > 0) {
    // The flag goes up before the routine starts because the drain loop runs while it is set.
    sprint = true;
    startRoutine(sprintDrain());
  }
  if (in.getButtonDown("jump")) {
    if (m) m->inputJump = in.getButton("jump");
    if (GameObject* model = mainModel.get())
      if (auto* a = model->getComponent<Animator>()) a->crossFade(kJumping, 0.3f);
    if (StateMachineAttackAnimator* sm = attackAnimator_.get())
      if (Animator* a = sm->animator.get()) a->setBool(kRun, false);
    // A push reaching the bridge would set the run flag again over the jump, so it is muted
    // together with alwJump, and jumpLock releases both.
    if (JoystickEvent* bridge = joystickevent.get()) bridge->isJumping = true;
    alwJump = true;
    startRoutine(jumpLock());
  }
}

// At most one of the four tests can accept a tap in a frame: the vertical pair needs h to be 0,
// the horizontal pair needs it not to be, and the signs split each pair. One press therefore
// cannot count as both taps of a roll.
void PlayerInputControllerC::detectRolls() {
  const Input& in = world().input();
  const float h = in.getAxis("Horizontal");
  const float v = in.getAxis("Vertical");
  const bool ground = grounded();
  const DodgeSetting& s = dodgeRollSetting;
  const bool vertical = in.getButtonDown("Vertical");
  const bool horizontal = in.getButtonDown("Horizontal");
  const bool verticalHeld = in.getButton("Vertical");
  tryRoll(vertical, v > 0 && ground && h == 0, 0.1f, 0.4f, v > 0.03f, {0, 0, 1}, s.dodgeForward);
  tryRoll(vertical, v < 0 && ground && h == 0, 0.1f, 0.4f, v < -0.03f, {0, 0, -1}, s.dodgeBack);
  tryRoll(horizontal, h < 0 && ground && !verticalHeld, 0.15f, 0.3f, h < -0.03f, {-1, 0, 0}, s.dodgeLeft);
  tryRoll(horizontal, h > 0 && ground && !verticalHeld, 0.15f, 0.3f, h > 0.03f, {1, 0, 0}, s.dodgeRight);
}

void PlayerInputControllerC::tryRoll(bool pressed, bool conditions, float minGap, float maxGap, bool axisTest,
                                     Vec3 direction, const AnimationClip& clip) {
  if (!pressed || !conditions) return;
  const float now = static_cast<float>(time().time);
  const float gap = now - lastTime;
  // The clock restarts on every accepted tap, whether or not it completes a pair. Forward taps at
  // 10.0 s and 10.25 s leave a gap of 0.25 s, inside 0.1 to 0.4, and roll; a tap that comes too
  // late serves as the first of a new pair.
  lastTime = now;
  if (gap > minGap && gap < maxGap && axisTest) {
    dir = direction;
    startRoutine(roll(clip));
  }
}

// Clearing the flag also ends sprintDrain at its next loop test. The zeroed timer makes recovery
// wait the full rest again.
void PlayerInputControllerC::endSprint() {
  sprint = false;
  recover = true;
  if (CharacterMotor* m = motor.get()) m->movement.maxForwardSpeed = m->movement.maxSidewaysSpeed = walkSpeed;
  recoverStamina = 0;
}

Routine PlayerInputControllerC::sprintDrain() {
  while (sprint) {
    co_await Wait(useStamina);
    // At 0.04 s a point, 100 points last about 4 s. Reaching 0 makes update end the sprint.
    stamina = stamina > 0 ? stamina - 1 : 0;
  }
}

// The clip comes by value, so the coroutine keeps its own copy. An empty clip leaves out the
// animation, but the roll still moves and costs stamina.
Routine PlayerInputControllerC::roll(AnimationClip clip) {
  if (stamina < kRollMinStamina || dodging) co_return;
  if (!clip.empty()) {
    if (useMecanim) {
      if (StateMachineAttackAnimator* sm = attackAnimator_.get()) sm->AttackAnimation(clip.name);
    } else if (GameObject* model = mainModel.get()) {
      if (auto* a = model->getComponent<Animation>())
        if (AnimationState* s = a->state(clip.name)) {
          s->layer = kRollLayer;
          a->playQueued(clip.name, QueueMode::PlayNow);
        }
    }
  }
  // From here update drives the motion through the controller, and the motor loses control so that
  // the two do not both move the player.
  dodging = true;
  stamina -= static_cast<float>(dodgeRollSetting.staminaUse);
  if (CharacterStatus* s = status_.get()) s->dodge = true;
  if (CharacterMotor* m = motor.get()) m->canControl = false;
  co_await Wait(kRollSeconds);
  // The handles are resolved again after the wait, as the components may have gone in the
  // meantime.
  if (CharacterStatus* s = status_.get()) s->dodge = false;
  recover = true;
  if (CharacterMotor* m = motor.get()) m->canControl = true;
  dodging = false;
  recoverStamina = 0;
}

Routine PlayerInputControllerC::jumpLock() {
  co_await Wait(kJumpLockSeconds);
  alwJump = false;
  if (JoystickEvent* bridge = joystickevent.get()) bridge->isJumping = false;
}

void PlayerInputControllerC::onGUI() {
  if (!gui_ || !(sprint || recover || dodging)) return;
  const Screen& screen = Screen::of(world());
  const float w = static_cast<float>(screen.width() / 2);
  const float h = static_cast<float>(screen.height());
  // A full bar is 300 wide, and 60 of 100 stamina gives 180. The frame is 306 by 16 and starts 3
  // further out, which leaves a border of 3 on all sides.
  gui_->drawTexture(Rect{w - 150, h - 120, stamina * 100 / maxStamina * 3, 10}, staminaGauge);
  gui_->drawTexture(Rect{w - 153, h - 123, 306, 16}, staminaBorder);
}

void DodgeSetting::describe(Describer<DodgeSetting>& d) {
  SD_FIELD(d, canDodgeRoll);
  SD_FIELD(d, staminaUse);
  SD_FIELD(d, dodgeForward);
  SD_FIELD(d, dodgeLeft);
  SD_FIELD(d, dodgeRight);
  SD_FIELD(d, dodgeBack);
}

void PlayerInputControllerC::describe(Describer<PlayerInputControllerC>& d) {
  SD_FIELD(d, mainModel);
  SD_FIELD(d, walkSpeed);
  SD_FIELD(d, sprintSpeed);
  SD_FIELD(d, canSprint);
  SD_FIELD(d, sprint);
  SD_FIELD(d, recover);
  SD_FIELD(d, staminaRecover);
  SD_FIELD(d, useStamina);
  SD_FIELD(d, dodging);
  SD_FIELD(d, staminaGauge);
  SD_FIELD(d, staminaBorder);
  SD_FIELD(d, maxStamina);
  SD_FIELD(d, stamina);
  SD_FIELD(d, lastTime);
  SD_FIELD(d, recoverStamina);
  SD_FIELD(d, dir);
  SD_FIELD(d, useMecanim);
  SD_FIELD(d, alwJump);
  SD_FIELD(d, dodgeRollSetting);
  SD_FIELD(d, motor);
  SD_FIELD(d, controller);
  SD_FIELD(d, joystickevent);
}
SD_REGISTER_COMPONENT(PlayerInputControllerC);

}  // namespace sd
