#include "platform/ui/selectable.hpp"

#include "platform/core/reflect.hpp"

namespace sd {

void Selectable::describe(Describer<Selectable>& d) {
  d.field("interactable", &Selectable::interactable);
  d.field("disabledColor", &Selectable::disabledColor);
}

}  // namespace sd
