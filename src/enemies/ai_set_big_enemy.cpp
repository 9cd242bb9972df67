#include "enemies/ai_set_big_enemy.hpp"

#include "platform/core/world.hpp"

namespace sd {

namespace {
// Up to this distance (units) the big enemy punches; beyond it, it shoots.
constexpr float kMeleeReach = 4;
// After a strike it attacks again at once only while the target is this close (units).
constexpr float kRepeatReach = 2;
}  // namespace

Routine AIsetC_ForBigEnemy::attack() {
  GameObject* t = target();
  const float d = t ? distanceTo(*t) : 0;
  const bool melee = d <= kMeleeReach;
  const OnCutShort guard = beginAttack();
  if (useMecanim) {
    if (melee && !attackAnimation.empty()) {
      const int pick = world().random().range(0, static_cast<int>(attackAnimation.size()));
      playAnimation(attackAnimation[static_cast<size_t>(pick)].name);
    } else if (!melee) {
      playAnimation(fireAnimation.name);
    }
  } else if (!attackAnimation.empty()) {
    playAnimation(attackAnimation.front().name);
  }
  co_await Wait(attackCast);
  co_await strike(melee ? MeleePrefab : bulletPrefab, kRepeatReach);
}

void AIsetC_ForBigEnemy::describe(Describer<AIsetC_ForBigEnemy>& d) {
  d.inherit<EnemyBrain>();
  SD_FIELD(d, attackAnimation);
  SD_FIELD(d, fireAnimation);
  SD_FIELD(d, MeleePrefab);
}
SD_REGISTER_COMPONENT(AIsetC_ForBigEnemy);

}  // namespace sd
