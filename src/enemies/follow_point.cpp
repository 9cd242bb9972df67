/*
 * Copies the active player's position, though not its rotation, onto this object; while there is
 * no scene root or active player, the object stays where it last was.
 */
#include "enemies/follow_point.hpp"

#include "platform/core/world.hpp"
#include "scripting/dogsactive.hpp"

namespace sd {

void FollowActivePlayer::start() {
  if (!roots) roots = world().findObjectOfType<dogsactive>();
}

void FollowActivePlayer::lateUpdate() {
  const dogsactive* r = roots.get();
  if (const GameObject* player = r ? r->getActivePlayer() : nullptr)
    transform().setPosition(player->transform().position());
}

void FollowActivePlayer::describe(Describer<FollowActivePlayer>& d) { SD_FIELD(d, roots); }
SD_REGISTER_COMPONENT(FollowActivePlayer);

}  // namespace sd
