/*
 * Schedules the object's removal once, at start; changing duration later does not move it.
 */
#include "player/destroy_object.hpp"

#include "platform/core/world.hpp"

namespace sd {

void DestroyObjectC::start() { world().destroy(gameObject(), duration); }

void DestroyObjectC::describe(Describer<DestroyObjectC>& d) { SD_FIELD(d, duration); }
SD_REGISTER_COMPONENT(DestroyObjectC);

}  // namespace sd
