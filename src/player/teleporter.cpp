/*
 * Turns the player's entry into a trigger zone into a scene change, having first left the spawn
 * point's name on the player's status.
 */
#include "player/teleporter.hpp"

#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/character_status.hpp"

namespace sd {

void TeleporterC::ChangeMap() { world().scenes().loadScene(teleportToMap); }

void TeleporterC::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player)) return;
  if (auto* status = other.gameObject().getComponentInParent<CharacterStatus>())
    status->spawnPointName = spawnPointName;
  // The scene loads even when no status is found on the object or its parents; only the spawn
  // point goes unrecorded.
  ChangeMap();
}

void TeleporterC::describe(Describer<TeleporterC>& d) {
  SD_FIELD(d, teleportToMap);
  SD_FIELD(d, spawnPointName);
  SD_OP(d, ChangeMap);
}
SD_REGISTER_COMPONENT(TeleporterC);

}  // namespace sd
