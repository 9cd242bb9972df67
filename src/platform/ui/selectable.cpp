/*
 * Describes the interactable flag and disabled colour that Slider's description inherits.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/reflect.hpp"

namespace sd {

void Selectable::describe(Describer<Selectable>& d) {
  SD_FIELD(d, interactable);
  SD_FIELD(d, disabledColor);
}

}  // namespace sd
