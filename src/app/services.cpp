#include "app/services.hpp"

#include "platform/core/world.hpp"

namespace sd {

void installServices(World& /*world*/) {}

}  // namespace sd
