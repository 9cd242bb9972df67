#pragma once
// The hand-reach component: while ikActive is set, its animator's character reaches for the
// hand objects with full weight and looks at the look object; while it is clear, the right hand
// and the look go back to the clip's pose (the left hand keeps what it had). The story's
// sequences only ever switch it on.
#include "platform/animation/animator.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AnimationSystem;

class Ikscript : public Component, public AnimatorIKUser {
 public:
  Handle<Animator> animator;
  bool ikActive = false;
  Handle<GameObject> rightHandObj;
  Handle<GameObject> LeftHandObj;
  Handle<GameObject> lookObj;
  bool isLeft = false;  // held for the scene
  bool isRight = false;
  bool isBoth = false;

  Animator* ikAnimator() const override { return animator.get(); }
  void onAnimatorIK(Animator& a) override;

  static void describe(Describer<Ikscript>& d);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  AnimationSystem* system_ = nullptr;
};

}  // namespace sd
