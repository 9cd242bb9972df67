#include "menus/gameplay.hpp"

#include "menus/menus_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

int& gameplay::count(World& world) { return world.run().get<MenusRun>().count; }

void gameplay::start() {
  log::warn("gameplay: the selection screen (characters on show, purchases, free coins) is not built yet");
}

void gameplay::describe(Describer<gameplay>&) {}
SD_REGISTER_COMPONENT(gameplay);

}  // namespace sd
