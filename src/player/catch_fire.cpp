/*
 * Spawns the fire template as a child of the target, at its position but with the template's own
 * rotation. allowFire is cleared only after a spawn, so a null target or missing template does not
 * use it up.
 */
#include "player/catch_fire.hpp"

#include "platform/actionkit/spawn.hpp"

namespace sd {

void CatchFireC::catchFire(GameObject* target) {
  if (!allowFire || !target) return;
  const GameObject* original = fire.get();
  if (!original) return;
  spawnCopy(*original, target->transform().position(), original->transform().rotation(),
            &target->transform());
  allowFire = false;
}

void CatchFireC::describe(Describer<CatchFireC>& d) {
  SD_FIELD(d, fire);
  SD_FIELD(d, allowFire);
  SD_OP(d, catchFire);
}
SD_REGISTER_COMPONENT(CatchFireC);

}  // namespace sd
