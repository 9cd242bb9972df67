#pragma once
// The one argument of a named message or a bound operation ("Flinch" with a direction, a button
// bound to an operation with an optional argument).
#include <string>
#include <variant>

#include "platform/core/handle.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Handle<GameObject>>;

}  // namespace sd
