#pragma once
// A UI component that takes touches from the event system (buttons, sliders, scroll views, the
// on-screen joystick). The event system gives a press to the target nearest above the top-most
// raycast graphic under the finger, and keeps that finger's drag and release with it.
#include "platform/core/component.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class RectTransform;

// Screen pixels, origin bottom left.
struct PointerEvent {
  int fingerId = 0;
  Vec2 position;
  Vec2 delta;  // since the previous event of this finger
  Vec2 pressPosition;
};

class PointerTarget : public Component {
 public:
  // False while the target should neither take nor keep a finger (hidden, disabled,
  // not interactable). A press on such a target is swallowed: nothing below receives it.
  virtual bool acceptsPointer() const { return isActiveAndEnabled(); }
  // True when a drag that starts here stays here (a slider, a stick); false lets an enclosing
  // scroll view take the drag over once the finger travels (a button).
  virtual bool keepsDrag() const { return true; }
  // True for touch areas that catch presses inside their rectangle without a raycast graphic.
  virtual bool hitByRect() const { return false; }
  // The colour its own graphic is multiplied by now, if any (a control that is not interactable).
  virtual bool tint(Color& /*out*/) const { return false; }

  virtual void pointerDown(const PointerEvent& /*e*/) {}
  virtual void pointerDrag(const PointerEvent& /*e*/) {}
  // `over`: the finger lifted over this same target.
  virtual void pointerUp(const PointerEvent& /*e*/, bool /*over*/) {}
  // The finger was taken away (by a scroll view, or the target stopped accepting).
  virtual void pointerCancel() {}

  // This target's rectangle (every UI component has one on its object).
  RectTransform& rectTransform() const { return *rect_; }

 protected:
  // Subclasses that override these call them first.
  void awake() override;
  void onDestroy() override;

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace sd
