/*
 * Moves the object named "demon" by touch. Gesture handlers, connected while the component is
 * enabled, only set moveDirection, the facing and the walk clip; update then adds gravity, moves
 * the CharacterController and clears the horizontal part. Holding a target therefore has to set
 * the walking speed anew for each frame.
 */
#include "vehicles/demon_controller.hpp"

#include "platform/animation/animation.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/touch_gestures.hpp"
#include "platform/physics/character_controller.hpp"

namespace sd {

namespace {
constexpr float kWalkSpeed = 0.7f;  // units per second
constexpr float kJumpSpeed = 3;     // units per second upwards at take-off
constexpr float kGravity = 5;       // units per second squared
constexpr float kFade = 0.3f;
}  // namespace

void DemonController::start() {
  demon = world().find("demon");
  GameObject* d = demon.get();
  if (!d) {
    log::error("DemonController on '{}': no object named \"demon\" in the scene", gameObject().path());
    return;
  }
  controller = d->getComponent<CharacterController>();
  animation_ = d->getComponent<Animation>();
}

void DemonController::onEnable() {
  // Without a touch system nothing is connected, and the creature gets no input until it is
  // enabled again.
  auto* gestures = world().system<TouchGestures>();
  if (!gestures) return;
  started_ = gestures->onTouchStart.connect(*this, &DemonController::touchStart);
  held_ = gestures->onTouchDown.connect(*this, &DemonController::touchDown);
  lifted_ = gestures->onTouchUp.connect(*this, &DemonController::touchUp);
}

// Cuts the connections made in onEnable, so a disabled component no longer reacts to touches.
void DemonController::onDisable() {
  started_.disconnect();
  held_.disconnect();
  lifted_.disconnect();
}

void DemonController::fade(const char* clip) {
  if (Animation* a = animation_.get()) a->crossFade(clip, kFade);
}

void DemonController::touchStart(const Gesture& g) {
  const CharacterController* c = controller.get();
  // The grounded test prevents a second jump in mid-air. Speed 3 against gravity 5 gives about 0.6
  // seconds of rise and a height near 0.9 units.
  if (g.pickedObject && g.pickedObject->name == "Up" && c && c->isGrounded()) moveDirection.y = kJumpSpeed;
}

void DemonController::touchDown(const Gesture& g) {
  auto* gestures = world().system<TouchGestures>();
  // Asks for the finger's object on every call instead of relying on the one in the gesture.
  const GameObject* picked = gestures ? gestures->pickedObject(g.fingerIndex) : nullptr;
  GameObject* d = demon.get();
  if (!picked || !d) return;
  if (picked->name == "Right") {
    d->transform().setLocalEulerAngles({0, 90, 0});
    moveDirection.x = kWalkSpeed;
    fade("walk");
  } else if (picked->name == "Left") {
    d->transform().setLocalEulerAngles({0, -90, 0});
    moveDirection.x = -kWalkSpeed;
    fade("walk");
  }
}

// The vertical speed is left alone, so lifting the finger does not cut a jump short.
void DemonController::touchUp(const Gesture&) { moveDirection.x = moveDirection.z = 0; }

void DemonController::update() {
  CharacterController* c = controller.get();
  if (!c) return;
  const auto* gestures = world().system<TouchGestures>();
  if (!gestures || gestures->touchCount() == 0) fade("idle");
  const float dt = time().deltaTime;
  if (!c->isGrounded()) {
    // Comes after the idle fade, so the jump clip is the last one asked for while airborne.
    fade("jump");
    moveDirection.y -= kGravity * dt;
  }
  // The speed is scaled by the frame time: walking at 0.7 for 0.02 seconds moves 0.014 units.
  c->move(moveDirection * dt);
  // Walking goes on only while a held touch keeps setting x.
  moveDirection.x = moveDirection.z = 0;
}

void DemonController::describe(Describer<DemonController>& d) {
  SD_FIELD(d, demon);
  SD_FIELD(d, controller);
  SD_FIELD(d, moveDirection);
}
SD_REGISTER_COMPONENT(DemonController);

}  // namespace sd
