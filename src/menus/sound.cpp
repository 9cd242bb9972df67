#include "menus/sound.hpp"

#include "menus/menus_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

bool& sound::muted(World& world) { return world.run().get<MenusRun>().muted; }

void sound::start() { log::warn("sound: the mute toggle button is not built yet"); }

void sound::describe(Describer<sound>&) {}
SD_REGISTER_COMPONENT(sound);

}  // namespace sd
