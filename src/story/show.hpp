#pragma once
// Switching referenced scene objects on and off. A panel referenced through one of its
// components (an image, a canvas) is switched through that component's object. An empty
// reference (or a null pointer) switches nothing.
#include <type_traits>

#include "platform/core/game_object.hpp"

namespace sd::story {

template <class T>
void show(T* t, bool active) {
  if (!t) return;
  if constexpr (std::is_same_v<T, GameObject>)
    t->setActive(active);
  else
    t->gameObject().setActive(active);
}

template <class T>
void show(const Handle<T>& h, bool active) {
  show(h.get(), active);
}

}  // namespace sd::story
