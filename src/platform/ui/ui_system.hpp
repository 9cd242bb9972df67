#pragma once
// The UI service: lays out the canvases once a frame, routes touches and clicks by path to the
// controls, and lists what the canvases show for the window client.
//
// Each frame (after the routines): one layout pass over every enabled root canvas in sorting
// order, depth first in sibling order, which places every element and caches its screen
// rectangle; then this frame's touches, then this frame's clicks by path. A touch reaches the
// pointer target on or above the top-most raycast graphic under it, in drawing order (later
// canvases over earlier ones, later siblings over earlier ones). That target keeps the finger
// until it lifts: a button clicks when the finger lifts over it, a slider or a stick follows
// the drag, and an enclosing scroll view takes a drag over from a button once the finger has
// travelled dragThreshold pixels. A press on a target that is not interactable is swallowed.
#include <unordered_map>
#include <vector>

#include "platform/camera/rect.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/draw_item.hpp"
#include "platform/ui/pointer_target.hpp"

namespace sd {

class Canvas;
class RectTransform;
class ScrollRect;
class Transform;
class World;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  void frameUpdate(float dt) override;

  // Places every element of the visible canvases (frameUpdate and drawList run it).
  void layout();
  uint64_t layoutPasses() const { return passes_; }

  // A raycast target of a visible canvas lies under the point (screen pixels, origin bottom
  // left), as of the last layout: gameplay ignores such touches.
  bool pointerOverUi(Vec2 screenPoint) const { return hitTest(screenPoint) >= 0; }
  // The pointer target a press at the point would reach (it may refuse it), or null.
  PointerTarget* targetAt(Vec2 screenPoint) const;

  // Lays out again and lists what the visible canvases show, in drawing order. The items point
  // into the components: valid until the next World::step. The vector is reused.
  const std::vector<UiDrawItem>& drawList();

  // Screen pixels a finger travels on a button before an enclosing scroll view takes the drag.
  float dragThreshold = 10;

  // The rectangle of a UI object that has woken, or null.
  RectTransform* rectTransformOf(const Transform& t) const {
    auto it = rects_.find(&t);
    return it == rects_.end() ? nullptr : it->second;
  }

  // Registration by the UI components.
  void addRect(RectTransform& r);
  void removeRect(RectTransform& r);
  void addCanvas(Canvas& c) { canvases_.push_back(&c); }
  void removeCanvas(Canvas& c) { std::erase(canvases_, &c); }

 private:
  struct Node {
    RectTransform* rect;
    int parent;  // index of the enclosing element's node, -1 at a canvas root
    Rect clip;   // screen pixels the element may show in and be touched in
  };
  struct Finger {
    int id = 0;
    Handle<PointerTarget> target;
    Handle<ScrollRect> scroll;  // the scroll view enclosing the press, if any
    Vec2 press, last;
    bool dragging = false;  // the scroll view has the drag
    bool present = false;   // seen this frame
    bool done = false;      // lifted or cancelled
  };

  void visit(RectTransform& r, int parent, Vec2 parentPivot, Vec2 parentScale, const Rect& clip);
  int hitTest(Vec2 p) const;
  PointerTarget* targetAbove(int node) const;
  ScrollRect* scrollAbove(int node) const;

  void dispatchTouches();
  void press(Finger& f, const Touch& t);
  void drag(Finger& f, const Touch& t);
  void release(Finger& f, const Touch& t);
  void cancel(Finger& f);
  PointerEvent event(Finger& f, const Touch& t);
  // Clicks by path; a control that is not a Button gets a tap by a finger of this id, which no
  // screen hands out.
  void dispatchClicks();
  static constexpr int kClickFinger = 1 << 20;

  World& world_;
  std::unordered_map<const Transform*, RectTransform*> rects_;
  std::vector<Canvas*> canvases_;  // enabled on active objects, in enable order
  std::vector<Canvas*> roots_;
  std::vector<Node> nodes_;  // drawing order
  std::vector<Finger> fingers_;
  std::vector<UiDrawItem> draw_;
  uint64_t passes_ = 0;
};

}  // namespace sd
