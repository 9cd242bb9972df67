/*
 * Poses a character's hands and gaze by inverse kinematics. Enabling registers the component with
 * the animation system, whose IK callback then applies or releases the targets according to the
 * active flag.
 */
#include "scripting/ikscript.hpp"

#include "platform/animation/animation_system.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

void reach(Animator& a, AvatarIKGoal goal, const GameObject& target) {
  a.setIKPositionWeight(goal, 1);
  a.setIKRotationWeight(goal, 1);
  a.setIKPosition(goal, target.transform().position());
  a.setIKRotation(goal, target.transform().rotation());
}

}  // namespace

void Ikscript::onEnable() {
  system_ = world().system<AnimationSystem>();
  if (system_) system_->addIKUser(*this);
}

// Removal goes through the pointer saved on enable, so it reaches the system that was joined;
// clearing it makes a repeated disable harmless.
void Ikscript::onDisable() {
  if (system_) system_->removeIKUser(*this);
  system_ = nullptr;
}

void Ikscript::onAnimatorIK(Animator& a) {
  if (!ikActive) {
    a.setIKPositionWeight(AvatarIKGoal::RightHand, 0);
    a.setIKRotationWeight(AvatarIKGoal::RightHand, 0);
    a.setLookAtWeight(0);
    return;
  }
  // Each target is optional: an empty handle skips its calls, leaving that weight as last set
  // instead of zeroing it.
  if (const GameObject* look = lookObj.get()) {
    a.setLookAtWeight(1);
    a.setLookAtPosition(look->transform().position());
  }
  if (const GameObject* hand = rightHandObj.get()) reach(a, AvatarIKGoal::RightHand, *hand);
  if (const GameObject* hand = LeftHandObj.get()) reach(a, AvatarIKGoal::LeftHand, *hand);
}

void Ikscript::describe(Describer<Ikscript>& d) {
  SD_FIELD(d, animator);
  SD_FIELD(d, ikActive);
  SD_FIELD(d, rightHandObj);
  SD_FIELD(d, LeftHandObj);
  SD_FIELD(d, lookObj);
  SD_FIELD(d, isLeft);
  SD_FIELD(d, isRight);
  SD_FIELD(d, isBoth);
}
SD_REGISTER_COMPONENT(Ikscript);

}  // namespace sd
