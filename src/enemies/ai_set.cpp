#include "enemies/ai_set.hpp"

#include "platform/core/world.hpp"

namespace sd {

namespace {
constexpr double kSecondPunchAfter = 0.2;
}

Routine AIsetC::attack() {
  cancelAttack = false;
  freeze = true;
  attacking = true;
  playAnimation(attackAnimation.name);
  if (useMecanim) startRoutine(secondPunch());
  co_await Wait(attackCast);
  if (cancelAttack) {
    freeze = false;
    attacking = false;
    co_return;
  }
  if (!flinch) playVoice(attackVoice);
  spawnHit(bulletPrefab.get());
  co_await Wait(attackDelay);
  freeze = false;
  attacking = false;
  startWalkAnimation();

  // Attack again while the target stays in reach; otherwise walk after it, or rest.
  GameObject* t = target();
  if (!t) {
    stopWalkAnimation();
    followState = AIState::Idle;
  } else if (distanceTo(*t) <= approachDistance) {
    faceTarget();
    startRoutine(attack());
  } else {
    goMoving();
  }
}

Routine AIsetC::secondPunch() {
  co_await Wait(kSecondPunchAfter);
  playAnimation(attackAnimation1.name);
}

void AIsetC::describe(Describer<AIsetC>& d) {
  d.inherit<EnemyBrain>();
  SD_FIELD(d, attackAnimation);
  SD_FIELD(d, attackAnimation1);
  SD_OP(d, SetFollowTarget);
}
SD_REGISTER_COMPONENT(AIsetC);

}  // namespace sd
