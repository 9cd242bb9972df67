/*
 * Describes images and raw images to the renderer by filling in their part of a draw item. The
 * item points at the component's own name string instead of copying it, so it must not outlive the
 * component.
 */
#include "platform/ui/image.hpp"

#include <algorithm>

#include "platform/core/reflect.hpp"

namespace sd {

void Image::describe(Describer<Image>& d) {
  d.inherit<Graphic>();
  SD_FIELD(d, sprite);
  SD_FIELD(d, type);
  SD_FIELD(d, fillMethod);
  SD_FIELD(d, fillOrigin);
  SD_FIELD(d, fillAmount_);
}
SD_REGISTER_COMPONENT(Image);

void Image::awake() {
  Graphic::awake();
  setFillAmount(fillAmount_);  // a scene file's value is not clamped on reading
}

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

bool Image::fillDrawItem(UiDrawItem& item) const {
  item.kind = UiDrawItem::Kind::Image;
  item.picture = &sprite;
  item.imageType = type;
  item.fillMethod = fillMethod;
  item.fillOrigin = fillOrigin;
  // The fill amount counts only for Filled images; at 0 such an image reports nothing to draw,
  // while other types ignore it.
  item.fillAmount = type == ImageType::Filled ? fillAmount_ : 1.0f;
  return type != ImageType::Filled || fillAmount_ > 0;
}

void RawImage::describe(Describer<RawImage>& d) {
  d.inherit<Graphic>();
  SD_FIELD(d, texture);
}
SD_REGISTER_COMPONENT(RawImage);

bool RawImage::fillDrawItem(UiDrawItem& item) const {
  item.kind = UiDrawItem::Kind::RawImage;
  item.picture = &texture;
  return true;
}

}  // namespace sd
