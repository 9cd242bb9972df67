/*
 * When the level's own pause menu opens, the hold is not taken, so a later release has no scale to
 * give back.
 */
#include "app/window/focus_hold.hpp"

#include "platform/core/world.hpp"
#include "story/quest_manager.hpp"

namespace sd {

void holdForFocusLoss(World& world, FocusHold& hold) {
  QuestManager* level = QuestManager::Instance(world);
  if (level && &level->world() == &world && level->questStarted() && !level->showWindow &&
      world.time().timeScale != 0) {
    level->PauseMenu();
    return;
  }
  hold.hold(world.time());
}

}  // namespace sd
