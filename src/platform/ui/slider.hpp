#pragma once
// A value between minValue and maxValue shown by a fill and a handle, and set by dragging
// across the slider's rectangle.
#include "platform/core/enum_codec.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/selectable.hpp"

namespace sd {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
SD_NAMED_ENUM(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable {
 public:
  static void describe(Describer<Slider>& d);

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Stretched between the start and the value (its anchors are set by the layout).
  Handle<RectTransform> fillRect;
  // Placed at the value.
  Handle<RectTransform> handleRect;

  // Hears every change of the value, by code or by a drag.
  Signal<float> onValueChanged;

  float value() const { return value_; }
  // Kept within minValue..maxValue, rounded when wholeNumbers.
  void setValue(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void pointerDown(const PointerEvent& e) override { dragTo(e.position); }
  void pointerDrag(const PointerEvent& e) override { dragTo(e.position); }

  // Layout pass: sets the anchors of the fill and the handle for the current value.
  void placeVisuals();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  float fit(float v) const;
  void dragTo(Vec2 screenPoint);

  float value_ = 0;
};

}  // namespace sd
