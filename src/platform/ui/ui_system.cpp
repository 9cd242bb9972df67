/*
 * Keeps a flat, depth-first list of laid-out elements that layout, hit testing and drawing share.
 * Layout rebuilds the list, with each node holding its parent's index and its clip rectangle.
 * Touches search it backwards for the top-most element, then climb the parent indices to find a
 * control and an enclosing scroll view. Each finger remembers both from press to lift, while
 * clicks by path go straight to the named object. Drawing lays out once more and walks the list
 * forwards.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/camera/screen.hpp"
#include "platform/core/insertion_sort.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"

namespace sd {

void UiSystem::addRect(RectTransform& r) { rects_[&r.transform()] = &r; }

void UiSystem::removeRect(RectTransform& r) {
  // The entry goes only if it still names this rectangle, so one registered later for the same
  // Transform survives.
  if (auto it = rects_.find(&r.transform()); it != rects_.end() && it->second == &r) rects_.erase(it);
}

void UiSystem::frameUpdate(float) {
  // Layout comes first because touches are tested against its nodes and clicks need its placement
  // results.
  layout();
  dispatchTouches();
  dispatchClicks();
}

// ---------------------------------------------------------------------------------------------
// Layout.

void UiSystem::layout() {
  ++passes_;
  nodes_.clear();
  roots_.clear();
  for (Canvas* c : canvases_) {
    if (c->destroyed()) continue;
    const Transform* parent = c->transform().parent();
    // A canvas under another UI element is no root: visit reaches it as part of its parent's tree.
    if (!parent || !rectTransformOf(*parent)) roots_.push_back(c);
  }
  insertionSort(roots_.begin(), roots_.end(),
                [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Vec2 screen = Screen::of(world_).size();
  const Rect full{0, 0, screen.x, screen.y};
  for (Canvas* c : roots_) {
    RectTransform* r = rectTransformOf(c->transform());
    if (!r) continue;
    const float s = c->scaleFactor(screen);
    r->rect_ = c->rootRect(screen);
    visit(*r, -1, screen * 0.5f, {s, s}, full);
  }
}

// Adds the element before its children, so list order is drawing order. Parents are passed as
// indices because nodes_ may reallocate as it grows.
void UiSystem::visit(RectTransform& r, int parent, Vec2 parentPivot, Vec2 parentScale, const Rect& clip) {
  GameObject& o = r.gameObject();
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (parent >= 0 && r.canvas_ && !r.canvas_->isActiveAndEnabled()) return;  // a hidden nested canvas

  Vec2 pivot = parentPivot, scale = parentScale;
  if (parent >= 0) {
    const RectTransform& up = *nodes_[static_cast<size_t>(parent)].rect;
    // Runs before settle, so what the grid changes on its rectangle can count in this same pass.
    if (r.grid_ && r.grid_->isActiveAndEnabled()) r.grid_->fit(up.rect_, *this);
    r.settle(up.rect_);
    const Vec3 local = r.transform().localPosition();
    const Vec3 localScale = r.transform().localScale();
    // A parent pivot at 400 with scale 2 and a local x of 30 puts this pivot at pixel 460.
    pivot = {parentPivot.x + local.x * parentScale.x, parentPivot.y + local.y * parentScale.y};
    scale = {parentScale.x * localScale.x, parentScale.y * localScale.y};
  }
  Rect screen{pivot.x + r.rect_.x * scale.x, pivot.y + r.rect_.y * scale.y, r.rect_.width * scale.x,
              r.rect_.height * scale.y};
  // A negative scale gives a negative extent: x 100 with width -40 becomes x 60 with width 40.
  if (screen.width < 0) screen.x += screen.width, screen.width = -screen.width;
  if (screen.height < 0) screen.y += screen.height, screen.height = -screen.height;
  r.screenRect_ = screen;
  r.scale_ = scale;
  r.layoutPass_ = passes_;

  const int self = static_cast<int>(nodes_.size());
  nodes_.push_back({&r, parent, clip});
  // The anchors must be set before the children are visited, or the fill and handle would lag one
  // pass behind the value.
  if (r.slider_ && r.slider_->isActiveAndEnabled()) r.slider_->placeVisuals();
  if (r.grid_ && r.grid_->isActiveAndEnabled()) r.grid_->arrange(*this);
  ScrollRect* scroll = r.scroll_ && r.scroll_->isActiveAndEnabled() ? r.scroll_ : nullptr;
  // Only the children get the narrowed clip; the scroll view's own node keeps the outer one.
  const Rect inner = scroll ? clip.intersect(screen) : clip;
  for (const Transform* child : r.transform().children())
    if (RectTransform* c = rectTransformOf(*child)) visit(*c, self, pivot, scale, inner);
  if (scroll && scroll->afterLayout()) {
    // If this node is number 4, nodes 0 to 4 stay and the children are added again at their new
    // places. Without the cut they would be listed twice.
    nodes_.resize(static_cast<size_t>(self) + 1);  // the subtree's nodes follow this one
    for (const Transform* child : r.transform().children())
      if (RectTransform* c = rectTransformOf(*child)) visit(*c, self, pivot, scale, inner);
  }
}

// ---------------------------------------------------------------------------------------------
// Hits.

int UiSystem::hitTest(Vec2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[static_cast<size_t>(i)];
    if (!n.rect->screenRect_.contains(p) || !n.clip.contains(p)) continue;
    // A handler earlier in this frame may have hidden or destroyed part of the laid-out tree.
    const GameObject& o = n.rect->gameObject();
    if (o.destroyed() || !o.activeInHierarchy()) continue;
    const Graphic* g = n.rect->graphic_;
    // A raycast graphic stops the search even when it has no control, so it hides whatever lies
    // beneath it.
    if (g && g->raycastTarget && g->isActiveAndEnabled()) return i;
    const PointerTarget* t = n.rect->target_;
    if (t && t->hitByRect() && t->isActiveAndEnabled()) return i;
  }
  return -1;
}

PointerTarget* UiSystem::targetAbove(int node) const {
  // Starting at the hit node itself lets a label inside a button lead to the button.
  for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent)
    if (PointerTarget* t = nodes_[static_cast<size_t>(i)].rect->target_; t && t->isActiveAndEnabled())
      return t;
  return nullptr;
}

ScrollRect* UiSystem::scrollAbove(int node) const {
  for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent)
    if (ScrollRect* s = nodes_[static_cast<size_t>(i)].rect->scroll_; s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

PointerTarget* UiSystem::targetAt(Vec2 p) const {
  const int hit = hitTest(p);
  return hit >= 0 ? targetAbove(hit) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Touches.

PointerEvent UiSystem::event(Finger& f, const Touch& t) {
  PointerEvent e{t.fingerId, t.position, t.position - f.last, f.press};
  // Each event built moves the reference point, so one movement must be turned into an event only
  // once.
  f.last = t.position;
  return e;
}

void UiSystem::dispatchTouches() {
  // Fingers still unmarked after the loop have vanished without an end, and are cancelled below.
  for (Finger& f : fingers_) f.present = false;
  for (const Touch& t : world_.input().touches()) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
    if (it != fingers_.end() && t.phase == TouchPhase::Began) {
      cancel(*it);  // the finger's id came back without an end we saw
      fingers_.erase(it);
      it = fingers_.end();
    }
    if (it == fingers_.end()) {
      fingers_.push_back({});
      Finger& f = fingers_.back();
      f.id = t.fingerId;
      // A finger down and up within one frame is seen only as ended. One that was already down
      // before (the UI came up under it) presses nothing.
      if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) press(f, t);
      // Adding the finger may have reallocated the vector, so the iterator is taken anew.
      it = fingers_.end() - 1;
    } else if (t.phase == TouchPhase::Moved) {
      drag(*it, t);
    }
    it->present = true;
    // Checked after the press above, so a finger that went down and up in one frame still gets
    // both calls.
    if (t.phase == TouchPhase::Ended) release(*it, t);
    if (t.phase == TouchPhase::Canceled) cancel(*it);
  }
  for (Finger& f : fingers_)
    if (!f.present && !f.done) cancel(f);
  std::erase_if(fingers_, [](const Finger& f) { return f.done || !f.present; });
}

void UiSystem::press(Finger& f, const Touch& t) {
  f.press = f.last = t.position;
  const int hit = hitTest(t.position);
  if (hit < 0) return;
  // Stored before the target can refuse the press, so a drag that starts on a disabled button can
  // still scroll.
  f.scroll = scrollAbove(hit);
  PointerTarget* target = targetAbove(hit);
  if (!target || !target->acceptsPointer()) return;  // swallowed by what lies on top
  f.target = target;
  target->pointerDown(event(f, t));
}

void UiSystem::drag(Finger& f, const Touch& t) {
  PointerTarget* target = f.target.get();
  ScrollRect* scroll = f.scroll.get();
  if (f.dragging) {
    if (scroll && scroll->acceptsPointer()) scroll->pointerDrag(event(f, t));
    return;
  }
  // A control that stops accepting touches while held loses the finger for good, but the scroll
  // view may still take it over.
  if (target && !target->acceptsPointer()) {
    target->pointerCancel();
    f.target.reset();
    target = nullptr;
  }
  // When the scroll view is itself the target, it is dragged from the first movement, without the
  // threshold.
  const bool passes =
      scroll && scroll != target && scroll->acceptsPointer() && (!target || !target->keepsDrag());
  // With a threshold of 10, a finger 8 pixels from its press stays with the button. At 12 the
  // button is cancelled and the scroll view receives the full 12 as its first delta.
  if (passes && (t.position - f.press).length() > dragThreshold) {
    if (target) target->pointerCancel();
    f.target.reset();
    f.dragging = true;
    f.last = f.press;  // the content catches up with the whole travel
    const PointerEvent e = event(f, t);
    scroll->pointerDown(e);
    scroll->pointerDrag(e);
    return;
  }
  if (target) target->pointerDrag(event(f, t));
}

void UiSystem::release(Finger& f, const Touch& t) {
  f.done = true;
  if (f.dragging) {
    if (ScrollRect* s = f.scroll.get(); s && s->acceptsPointer()) s->pointerUp(event(f, t), true);
    return;
  }
  PointerTarget* target = f.target.get();
  if (!target) return;
  if (!target->acceptsPointer()) {
    target->pointerCancel();
    return;
  }
  // The flag tells the target whether the finger lifted over it, which targetAt judges by the last
  // layout.
  target->pointerUp(event(f, t), targetAt(t.position) == target);
}

void UiSystem::cancel(Finger& f) {
  f.done = true;
  if (PointerTarget* target = f.target.get()) target->pointerCancel();
  // The scroll view is told only if it took the drag over; when it was the pressed target, the
  // line above has already told it.
  if (ScrollRect* s = f.scroll.get(); s && f.dragging) s->pointerCancel();
}

// ---------------------------------------------------------------------------------------------
// Clicks by path.

void UiSystem::dispatchClicks() {
  // No hit test is made, so an element covered by another can still be clicked by path.
  for (const std::string& path : world_.input().clicks()) {
    GameObject* o = world_.findByPath(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    // Any other touch control (a held button, a stick) takes the click as a tap on its middle.
    PointerTarget* t = b ? b : o ? o->getComponent<PointerTarget>() : nullptr;
    // The order matters: the null checks guard the calls after them, and the first reason that
    // applies is the one logged.
    const char* why = !o                              ? "no such object"
                      : !t                            ? "no button there"
                      : !o->activeInHierarchy()       ? "the button is inactive"
                      : !t->enabled()                 ? "the button is disabled"
                      : b && !b->interactable         ? "the button is not interactable"
                      : !t->acceptsPointer()          ? "the button takes no touch now"
                      : !t->rectTransform().laidOut() ? "the button is not on a shown canvas"
                                                      : nullptr;
    if (why) {
      log::warn("click on '{}': {}; nothing happens", path, why);
      continue;
    }
    if (b) {
      b->click();
      continue;
    }
    PointerEvent e;
    e.fingerId = kClickFinger;
    e.position = e.pressPosition = t->rectTransform().screenRect().center();
    t->pointerDown(e);
    t->pointerUp(e, true);  // destruction waits for the frame's end: `t` is still there
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing.

const std::vector<UiDrawItem>& UiSystem::drawList() {
  // Picks up changes made since the frame's own layout, such as those by touch handlers.
  layout();
  draw_.clear();
  const float height = Screen::of(world_).size().y;
  for (const Node& n : nodes_) {
    const Graphic* g = n.rect->graphic_;
    if (!g || !g->isActiveAndEnabled()) continue;
    UiDrawItem item;
    if (!g->fillDrawItem(item)) continue;
    item.color = g->color;
    if (Color tint; n.rect->target_ && n.rect->target_->tint(tint))
      item.color = {item.color.r * tint.r, item.color.g * tint.g, item.color.b * tint.b,
                    item.color.a * tint.a};
    // Skips drawing only: hitTest ignores colour, so a fully transparent graphic can still catch
    // touches.
    if (item.color.a <= 0) continue;
    // The intersection only decides whether the item is listed; the item carries its whole
    // rectangle and the clip separately.
    const Rect shown = n.rect->screenRect_.intersect(n.clip);
    if (shown.width <= 0 || shown.height <= 0) continue;
    item.rect = n.rect->screenRect_.flippedY(height);
    item.clip = n.clip.flippedY(height);
    // A font size of 14 at a vertical scale of 2 is listed as 28 pixels.
    item.fontPixels *= n.rect->scale_.y;
    item.object = &n.rect->gameObject();
    draw_.push_back(item);
  }
  return draw_;
}

}  // namespace sd
