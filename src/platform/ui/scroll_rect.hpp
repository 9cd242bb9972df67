#pragma once
// A scroll view: its own rectangle is the viewport, which clips its content; `content` (a
// direct child) moves under it by drags, by normalized position or to show an item. Content
// never moves past its edges. A drag that starts on a button inside the view becomes a scroll
// once the finger has travelled the event system's drag threshold.
#include "platform/camera/rect.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/pointer_target.hpp"

namespace sd {

class ScrollRect : public PointerTarget {
 public:
  static void describe(Describer<ScrollRect>& d);

  Handle<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;

  // Hears every move of the content, with the new normalized position.
  Signal<Vec2> onValueChanged;

  // 0..1 on each axis: x 0 shows the content's left edge, 1 its right; y 0 its bottom, 1 its top.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 n);
  // After the next layout (so items created this frame have their places), moves the content to
  // centre `item`, a descendant of the content, as far as the edges allow.
  void scrollTo(RectTransform& item) { pendingItem_ = &item; }

  void pointerDrag(const PointerEvent& e) override;

  // Layout pass, after the content's subtree was laid out: true when it moved the content
  // (the subtree is then laid out again).
  bool afterLayout();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  struct Geometry {
    Rect view;     // own rectangle
    Rect content;  // the content's rectangle, in own local units
  };
  bool geometry(Geometry& g) const;
  // Moves the content by `delta` own local units on the enabled axes, within its edges; true
  // when it moved.
  bool moveContent(Vec2 delta);

  Handle<RectTransform> pendingItem_;
};

}  // namespace sd
