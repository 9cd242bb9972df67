/*
 * Converts between a pointer position, a fraction of the track and a value in the slider's range.
 * A drag becomes a fraction, then a fitted value, and listeners hear it if it differs from the old
 * one. The layout pass goes the other way, turning the value into anchors for the fill and handle.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd {

void Slider::describe(Describer<Slider>& d) {
  d.inherit<Selectable>();
  SD_FIELD(d, minValue);
  SD_FIELD(d, maxValue);
  SD_FIELD(d, wholeNumbers);
  SD_FIELD(d, direction);
  SD_FIELD(d, fillRect);
  SD_FIELD(d, handleRect);
  SD_FIELD(d, value_);
}
SD_REGISTER_COMPONENT(Slider);

void Slider::awake() {
  Selectable::awake();
  rectTransform().slider_ = this;
  // Assigned directly, so fitting the described value on waking notifies no listener.
  value_ = fit(value_);
}

void Slider::onDestroy() {
  if (rectTransform().slider_ == this) rectTransform().slider_ = nullptr;
  Selectable::onDestroy();
}

float Slider::fit(float v) const {
  // The bounds may be given in reverse, while std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  v = fit(v);
  // Compared after fitting: with wholeNumbers, moving from 3.2 to 3.4 stays at 3 and raises no
  // signal.
  if (v == value_) return;
  value_ = v;
  onValueChanged(value_);
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::abs(span) < 1e-9f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
  setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::dragTo(Vec2 p) {
  const Rect r = rectTransform().screenRect();
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float length = horizontal ? r.width : r.height;
  if (length <= 0) return;
  float t = horizontal ? (p.x - r.x) / length : (p.y - r.y) / length;
  // On a track from x 100, 200 wide, a touch at 150 gives 0.25, or 0.75 when running right to
  // left.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::placeVisuals() {
  const float n = normalizedValue();
  Vec2 fillMin{0, 0}, fillMax{1, 1}, handleMin{0, 0}, handleMax{1, 1};
  switch (direction) {
    case SliderDirection::LeftToRight:
      fillMax.x = n, handleMin.x = handleMax.x = n;
      break;
    case SliderDirection::RightToLeft:
      fillMin.x = 1 - n, handleMin.x = handleMax.x = 1 - n;
      break;
    case SliderDirection::BottomToTop:
      fillMax.y = n, handleMin.y = handleMax.y = n;
      break;
    case SliderDirection::TopToBottom:
      fillMin.y = 1 - n, handleMin.y = handleMax.y = 1 - n;
      break;
  }
  if (RectTransform* f = fillRect.get()) f->anchorMin = fillMin, f->anchorMax = fillMax;
  if (RectTransform* h = handleRect.get()) h->anchorMin = handleMin, h->anchorMax = handleMax;
}

}  // namespace sd
