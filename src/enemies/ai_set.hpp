#pragma once
// The ordinary fighter's brain: a punch (two in a row with the state-machine animator) that
// spawns its hit after attackCast seconds and recovers for attackDelay, repeated while the
// target stays within approachDistance: about one hit every 0.8 s with the defaults.
#include "enemies/enemy_brain.hpp"

namespace sd {

class AIsetC : public EnemyBrain {
 public:
  static void describe(Describer<AIsetC>& d);

  AnimationClip attackAnimation;   // its name is also the animator state played
  AnimationClip attackAnimation1;  // the second punch, state-machine mode

  // The message "SetFollowTarget" a freshly spawned player sends every enemy, so the fighters
  // turn to it before their next search.
  void SetFollowTarget(GameObject* target) { followTarget = target; }

 protected:
  Routine attack() override;

 private:
  Routine secondPunch();
};

}  // namespace sd
