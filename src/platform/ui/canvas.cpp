/*
 * Converts the screen size into the rectangle a UI tree is laid out in. On waking, a canvas looks
 * up the UiSystem and stores itself in its object's RectTransform. Enabling and disabling then add
 * it to and remove it from that system.
 */
#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {

void Canvas::describe(Describer<Canvas>& d) {
  SD_FIELD(d, sortingOrder);
  SD_FIELD(d, scaleWithScreenSize);
  SD_FIELD(d, referenceResolution);
  SD_FIELD(d, matchWidthOrHeight);
}
SD_REGISTER_COMPONENT(Canvas);

float Canvas::scaleFactor(Vec2 screen) const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // A 2560x720 screen against 1280x720 gives w = 1 and h = 0; a match of 0.5 yields 2^0.5, about
  // 1.41 pixels per unit.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

Rect Canvas::rootRect(Vec2 screen) const {
  const float s = scaleFactor(screen);
  const Vec2 size{screen.x / s, screen.y / s};
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

void Canvas::awake() {
  ui_ = world().system<UiSystem>();
  rect_ = &RectTransform::of(gameObject());
  rect_->canvas_ = this;
}

void Canvas::onDestroy() {
  if (rect_->canvas_ == this) rect_->canvas_ = nullptr;
}

void Canvas::onEnable() {
  if (ui_) ui_->addCanvas(*this);
}

void Canvas::onDisable() {
  if (ui_) ui_->removeCanvas(*this);
}

}  // namespace sd
