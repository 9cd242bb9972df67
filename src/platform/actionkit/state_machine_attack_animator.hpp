#pragma once
// The kit's bridge between attack code and a model's state-machine animator: attacks, rolls
// and status clips play a state by its name at once, leaving whatever runs (a jump included).
// `animator` is the model's animator; when the scene leaves it empty it is the first animator
// found on this object or below it when the component wakes.
#include "platform/core/reflect.hpp"

namespace sd {

class Animator;

class StateMachineAttackAnimator : public Component {
 public:
  static void describe(Describer<StateMachineAttackAnimator>& d);

  Handle<Animator> animator;

  // Plays the state `name` on layer 0 from its start; nothing (after the animator's own log
  // line) for a state its controller lacks, and nothing without an animator.
  void AttackAnimation(const std::string& name);
  // The same by name, for status clips and scene events.
  void PlayAnimation(const std::string& name) { AttackAnimation(name); }

 protected:
  void awake() override;
};

}  // namespace sd
