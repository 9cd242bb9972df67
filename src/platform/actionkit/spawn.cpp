#include "platform/actionkit/spawn.hpp"

#include "platform/core/world.hpp"

namespace sd {

GameObject& spawnCopy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& copy = original.world().instantiate(original, position, rotation, parent);
  if (!copy.activeSelf()) copy.setActive(true);
  return copy;
}

}  // namespace sd
