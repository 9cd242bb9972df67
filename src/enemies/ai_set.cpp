/*
 * Plays an enemy's attack: the first animation at once, with useMecanim a second one 0.2 seconds
 * later, and strike() once the cast time is over.
 */
#include "enemies/ai_set.hpp"

#include "platform/core/world.hpp"

namespace sd {

namespace {
constexpr double kSecondPunchAfter = 0.2;
}

Routine AIsetC::attack() {
  const OnCutShort guard = beginAttack();
  playAnimation(attackAnimation.name);
  // Not awaited, so it does not lengthen the cast wait below.
  if (useMecanim) startRoutine(secondPunch());
  co_await Wait(attackCast);
  // Punches again while the target stays within reach.
  co_await strike(bulletPrefab, approachDistance);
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
