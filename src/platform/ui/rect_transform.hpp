#pragma once
// The layout rectangle of a UI element, in the units of its canvas's reference space.
//
// The element's pivot sits at its Transform's local position, relative to the parent's pivot.
// The anchors are fractions of the parent's rectangle; `anchoredPosition` is the pivot's offset
// from the anchor reference point (the point between the anchors chosen by the pivot), and the
// size is the span between the anchors plus `sizeDelta`. Code may move an element through its
// Transform's local position or through its anchored position; both stay in step. When the
// parent's rectangle or the anchors change, the anchored position is kept and the local
// position follows.
//
// A scene file places elements with "anchoredPosition" (the file's position x and y are
// replaced by it when the element wakes; z is kept). A position that code gives the element
// before it wakes (through its Transform or setAnchoredPosition, the later one counting) stands
// instead: code may lay out elements of a hidden panel.
#include "platform/camera/rect.hpp"
#include "platform/core/component.hpp"

namespace sd {

class Canvas;
class Graphic;
class GridLayoutGroup;
class PointerTarget;
class ScrollRect;
class Slider;
class UiSystem;

class RectTransform : public Component {
 public:
  static void describe(Describer<RectTransform>& d);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);

  // The rectangle around the pivot in local units, from the parent's rectangle of the last
  // layout and the current anchors and size.
  Rect rect() const;
  // Screen pixels (origin bottom left) as of the last layout pass; meaningful while laidOut().
  Rect screenRect() const { return screenRect_; }
  // Screen pixels per local unit (the canvas scale times the local scales down to here).
  Vec2 pixelScale() const { return scale_; }
  // True when the last layout pass placed this element (it is on an enabled canvas and active).
  bool laidOut() const;

  // The element's rectangle, added when the object has none (every UI component needs one).
  static RectTransform& of(GameObject& o);

  // Where this element sits in a parent rectangle (both in the parent's local units).
  struct Placement {
    Rect rect;       // around the own pivot
    Vec2 anchorRef;  // the anchor reference point in the parent's space
  };
  Placement placeIn(const Rect& parentRect) const;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  // The parent's rectangle as the layout would give it now, walking up to the canvas; false
  // when the element is not under a canvas.
  bool resolveParentRect(Rect& out) const;
  // Layout pass: the parent's rectangle is known; keeps the anchored position if the anchor
  // reference point moved.
  void settle(const Rect& parentRect);
  void moveLocal(Vec2 localXY);
  // First placement in a parent rectangle: the scene file's (or setAnchoredPosition's)
  // anchored position, unless code moved the Transform since.
  void adoptPosition();
  // Layout groups: puts the element at `anchored` in `parentRect` with the anchors already set.
  void placeAt(const Rect& parentRect, Vec2 anchored);

  Vec2 anchoredPosition_;    // as of the last layout or set; the scene file's value until awake
  uint32_t anchoredAt_ = 0;  // the Transform's positionWrites() when anchoredPosition_ was given
  Vec2 anchorRef_;
  Rect parentRect_;
  Rect rect_;
  Rect screenRect_;
  Vec2 scale_{1, 1};
  uint64_t layoutPass_ = 0;
  bool placed_ = false;  // parentRect_ and anchorRef_ are known

  // UI components on the same object, set by their awake.
  UiSystem* ui_ = nullptr;
  Canvas* canvas_ = nullptr;
  Graphic* graphic_ = nullptr;
  PointerTarget* target_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  GridLayoutGroup* grid_ = nullptr;
  Slider* slider_ = nullptr;

  friend class UiSystem;
  friend class Canvas;
  friend class Graphic;
  friend class PointerTarget;
  friend class ScrollRect;
  friend class GridLayoutGroup;
  friend class Slider;
};

}  // namespace sd
