#include "menus/sound.hpp"

#include "platform/core/log.hpp"

namespace sd {

bool sound::muted = false;

void sound::start() { log::warn("sound: the mute toggle button is not built yet"); }

void sound::describe(Describer<sound>&) {}
SD_REGISTER_COMPONENT(sound);

}  // namespace sd
