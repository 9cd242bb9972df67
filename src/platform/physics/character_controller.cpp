/*
 * Passes a capsule's scripted move to its physics space, which does the colliding.
 */
#include "platform/physics/character_controller.hpp"

#include "platform/core/reflect.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {

CollisionFlags CharacterController::move(Vec3 motion) {
  // Returning here leaves the stored flags and velocity of the last move unchanged.
  if (!space() || !isActiveAndEnabled()) return CollisionFlags::None;
  return space()->moveController(*this, motion);
}

// Lists center itself instead of inheriting Collider's fields, which would include isTrigger.
void CharacterController::describe(Describer<CharacterController>& d) {
  SD_FIELD(d, center);
  SD_FIELD(d, radius);
  SD_FIELD(d, height);
  SD_FIELD(d, slopeLimit);
  SD_FIELD(d, stepOffset);
}

SD_REGISTER_COMPONENT(CharacterController);

}  // namespace sd
