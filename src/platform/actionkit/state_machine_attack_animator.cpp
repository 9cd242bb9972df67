/*
 * Turns a state name from attack code or a scene event into a restart of that state on one
 * animator, which awake() settles. Without an animator or a controller the call does nothing.
 */
#include "platform/actionkit/state_machine_attack_animator.hpp"

#include "platform/animation/animator.hpp"

namespace sd {

void StateMachineAttackAnimator::awake() {
  if (!animator) animator = gameObject().getComponentInChildren<Animator>(true);
}

void StateMachineAttackAnimator::AttackAnimation(const std::string& name) {
  if (Animator* a = animator.get())
    if (a->hasController()) a->play(name, 0, 0);
}

void StateMachineAttackAnimator::describe(Describer<StateMachineAttackAnimator>& d) {
  SD_FIELD(d, animator);
  SD_OP(d, AttackAnimation);
  SD_OP(d, PlayAnimation);
}
SD_REGISTER_COMPONENT(StateMachineAttackAnimator);

}  // namespace sd
