/*
 * Passes a menu's request on as one flag in the world's run data; takeRequest clears it while
 * reading, so repeated Opens count once.
 */
#include "app/settings_menu.hpp"

#include <utility>

#include "platform/core/world.hpp"

namespace sd {

void SettingsMenu::describe(Describer<SettingsMenu>& d) { SD_OP(d, Open); }
SD_REGISTER_COMPONENT(SettingsMenu);

void SettingsMenu::Open() { world().run().get<SettingsRun>().panelRequested = true; }

bool SettingsMenu::takeRequest(World& world) {
  return std::exchange(world.run().get<SettingsRun>().panelRequested, false);
}

}  // namespace sd
