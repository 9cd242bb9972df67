#pragma once
// Base of the visible UI elements (images, raw images, texts).
#include "platform/core/component.hpp"
#include "platform/ui/draw_item.hpp"

namespace sd {

class RectTransform;

class Graphic : public Component {
 public:
  static void describe(Describer<Graphic>& d);

  Color color;
  // Touches on this graphic reach the pointer target on its object or above it, and block
  // everything drawn beneath.
  bool raycastTarget = true;

  RectTransform& rectTransform() const { return *rect_; }
  // Fills the kind-specific part of a draw item; false when there is nothing to draw.
  virtual bool fillDrawItem(UiDrawItem& item) const = 0;

 protected:
  // Subclasses that override these call them first.
  void awake() override;
  void onDestroy() override;

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace sd
