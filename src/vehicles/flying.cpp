/*
 * Switches the active player between walking and flying, and moves it up or down on request. A
 * take-off or landing goes through setFlying for the flag and buttons, setPose for the animator,
 * then the cached motor. The direction chosen by ups, dows or stop is only stored; update turns it
 * into movement and lands the player on ground contact. EnableFlyControls is joined to this by
 * flying_status alone, which it reads and never writes.
 */
#include "vehicles/flying.hpp"

#include "platform/actionkit/character_motor.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/image.hpp"
#include "player/attack_trigger.hpp"
#include "scripting/dogsactive.hpp"
#include "story/show.hpp"

namespace sd {

namespace {
constexpr float kTakeOffLift = 1;           // units, at once
constexpr float kClimbSpeed = 1;            // units per second
constexpr float kGravityAfterLanding = 30;  // units per second squared
constexpr int kFlyingPoseLayer = 1;

using story::show;
}  // namespace

GameObject* flying::player() {
  // The scene roots are looked up until found and then kept, so a level controller that appears
  // late is still picked up.
  if (!roots_)
    if (GameObject* level = Questmanager.get()) roots_ = level->getComponent<dogsactive>();
  dogsactive* roots = roots_.get();
  GameObject* p = roots ? roots->getActivePlayer() : nullptr;
  // Components are searched for only when the active player changes. A change to no player clears
  // both handles, so callers must test them.
  if (p != player_.get()) {
    player_ = p;
    controller_ = p ? p->getComponent<CharacterController>() : nullptr;
    motor_ = p ? p->getComponent<CharacterMotor>() : nullptr;
  }
  return p;
}

// Follows player, attack trigger, main model and animator in turn; if a link is missing the pose
// stays as it was.
void flying::setPose(float weight) {
  GameObject* p = player();
  auto* attack = p ? p->getComponent<AttackTriggerC>() : nullptr;
  GameObject* model = attack ? attack->mainModel.get() : nullptr;
  if (Animator* animator = model ? model->getComponent<Animator>() : nullptr)
    animator->setLayerWeight(kFlyingPoseLayer, weight);
}

void flying::setFlying(bool air) {
  flying_status = air;
  // Clearing both directions keeps a button held at landing from moving the player at the next
  // take-off.
  up = down = false;
  show(btn_up, air);
  show(btn_down, air);
  show(btn_flyout, air);
  show(btn_flyin, !air);
}

void flying::start() { setFlying(false); }

void flying::flyingin() {
  setFlying(true);
  setPose(1);
  player();
  if (CharacterMotor* motor = motor_.get()) {
    motor->movement.gravity = 0;
    motor->setEnabled(false);
  }
  // The lift takes the controller off the ground before the next update, whose grounded test would
  // otherwise land the player again.
  if (CharacterController* controller = controller_.get()) controller->move(Vec3{0, kTakeOffLift, 0});
}

void flying::flyingout() {
  setFlying(false);
  setPose(0);
  player();
  if (CharacterMotor* motor = motor_.get()) {
    motor->movement.gravity = kGravityAfterLanding;
    motor->setEnabled(true);
  }
}

void flying::ups() {
  up = true;
  down = false;
}
void flying::dows() {
  up = false;
  down = true;
}
void flying::stop() { up = down = false; }

void flying::update() {
  // Refreshes controller_ first, so that a player switched since the last frame is the one moved.
  player();
  CharacterController* controller = controller_.get();
  if (!controller) return;
  const float dt = time().deltaTime;
  if (up) controller->move(Vec3::up() * (kClimbSpeed * dt));
  if (down) controller->move(Vec3::up() * (-kClimbSpeed * dt));
  if (controller->isGrounded() && flying_status) flyingout();
}

void flying::describe(Describer<flying>& d) {
  SD_FIELD(d, btn_flyin);
  SD_FIELD(d, btn_flyout);
  SD_FIELD(d, btn_up);
  SD_FIELD(d, btn_down);
  SD_FIELD(d, up);
  SD_FIELD(d, down);
  SD_FIELD(d, flying_status);
  SD_FIELD(d, Questmanager);
  SD_OP(d, flyingin);
  SD_OP(d, flyingout);
  SD_OP(d, ups);
  SD_OP(d, dows);
  SD_OP(d, stop);
}
SD_REGISTER_COMPONENT(flying);

// While the watched player is absent or inactive, the widgets keep the state they last had.
void EnableFlyControls::update() {
  GameObject* p = player.get();
  if (!p || !p->activeInHierarchy()) return;
  if (!flight_) flight_ = p->getComponent<flying>();
  const flying* f = flight_.get();
  if (!f) return;
  const bool air = f->flying_status;
  show(cfppButtons, !air);
  show(FlyingButton, !air);
  show(flyParticles, air);
  show(FlyingContPanel, air);
}

void EnableFlyControls::describe(Describer<EnableFlyControls>& d) {
  SD_FIELD(d, cfppButtons);
  SD_FIELD(d, FlyingButton);
  SD_FIELD(d, FlyingContPanel);
  SD_FIELD(d, player);
  SD_FIELD(d, flyParticles);
}
SD_REGISTER_COMPONENT(EnableFlyControls);

}  // namespace sd
