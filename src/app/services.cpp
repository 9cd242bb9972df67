#include "app/services.hpp"

#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"

namespace sd {

void installServices(World& world) {
  world.addSystem<AnimationSystem>(world);
  world.addSystem<Audio>(world);
}

}  // namespace sd
