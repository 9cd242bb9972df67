#pragma once
// Base of the controls the user operates (buttons, sliders).
#include "platform/ui/pointer_target.hpp"

namespace sd {

class Selectable : public PointerTarget {
 public:
  static void describe(Describer<Selectable>& d);

  // A control that is not interactable still shows and still blocks touches beneath it, but
  // does nothing; its own graphic is drawn tinted by disabledColor.
  bool interactable = true;
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  bool tint(Color& out) const override {
    if (interactable) return false;
    out = disabledColor;
    return true;
  }
};

}  // namespace sd
