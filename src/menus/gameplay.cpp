#include "menus/gameplay.hpp"

#include "platform/core/log.hpp"

namespace sd {

int gameplay::count = 0;

void gameplay::start() {
  log::warn("gameplay: the selection screen (characters on show, purchases, free coins) is not built yet");
}

void gameplay::describe(Describer<gameplay>&) {}
SD_REGISTER_COMPONENT(gameplay);

}  // namespace sd
