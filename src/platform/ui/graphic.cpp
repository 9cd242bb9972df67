/*
 * Links a graphic to the RectTransform on its object for its lifetime; on destruction the link is
 * cleared only if still its own.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/reflect.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd {

void Graphic::describe(Describer<Graphic>& d) {
  SD_FIELD(d, color);
  SD_FIELD(d, raycastTarget);
}

void Graphic::awake() {
  rect_ = &RectTransform::of(gameObject());
  rect_->graphic_ = this;
}

void Graphic::onDestroy() {
  if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

}  // namespace sd
