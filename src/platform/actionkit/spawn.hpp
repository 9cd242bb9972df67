#pragma once
// Hits, shots, popups, effects and dead bodies are template objects kept in the scene
// (usually inactive, so they do nothing themselves) and copied where they appear.
#include "platform/core/game_object.hpp"

namespace sd {

// A live copy of `original` and its children at (position, rotation), under `parent` when
// given. The copy is active even when the template is not.
GameObject& spawnCopy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

}  // namespace sd
