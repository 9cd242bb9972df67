#include "platform/physics/character_controller.hpp"

#include "platform/core/reflect.hpp"
#include "platform/physics/physics_space.hpp"

namespace sd {

CollisionFlags CharacterController::move(Vec3 motion) {
  if (!space() || !isActiveAndEnabled()) return CollisionFlags::None;
  return space()->moveController(*this, motion);
}

void CharacterController::describe(Describer<CharacterController>& d) {
  d.field("center", &Collider::center);
  d.field("radius", &CharacterController::radius);
  d.field("height", &CharacterController::height);
  d.field("slopeLimit", &CharacterController::slopeLimit);
  d.field("stepOffset", &CharacterController::stepOffset);
}

SD_REGISTER_COMPONENT(CharacterController);

}  // namespace sd
