/*
 * Registers a pointer target with its object's RectTransform, and on destruction clears only its
 * own registration.
 */
#include "platform/ui/pointer_target.hpp"

#include "platform/ui/rect_transform.hpp"

namespace sd {

void PointerTarget::awake() {
  rect_ = &RectTransform::of(gameObject());
  rect_->target_ = this;
}

void PointerTarget::onDestroy() {
  if (rect_ && rect_->target_ == this) rect_->target_ = nullptr;
}

}  // namespace sd
