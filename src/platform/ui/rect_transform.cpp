/*
 * Computes an element's rectangle from its anchors and keeps its anchored position in step with
 * the Transform's local position. placeIn does the geometry for the rest. Until a parent rectangle
 * is known, placed_ is false and the anchored position is merely stored; awake, settle or placeAt
 * then places the element. From then on the local position holds the truth, and the anchored
 * position is its offset from anchorRef_.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/camera/screen.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {

void RectTransform::describe(Describer<RectTransform>& d) {
  SD_FIELD(d, anchorMin);
  SD_FIELD(d, anchorMax);
  SD_FIELD(d, pivot);
  SD_FIELD(d, sizeDelta);
  SD_FIELD(d, anchoredPosition_);
}
SD_REGISTER_COMPONENT(RectTransform);

RectTransform& RectTransform::of(GameObject& o) {
  if (auto* r = o.getComponent<RectTransform>()) return *r;
  return o.addComponent<RectTransform>();
}

// The rectangle is relative to the pivot, the reference point to the parent's origin. For a parent
// from x = -100 to 100, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the width is 180, the
// rectangle starts at -90 and the reference is 0.
RectTransform::Placement RectTransform::placeIn(const Rect& parent) const {
  const Vec2 span = anchorMax - anchorMin;
  const Vec2 size{parent.width * span.x + sizeDelta.x, parent.height * span.y + sizeDelta.y};
  const Vec2 ref{parent.x + parent.width * (anchorMin.x + span.x * pivot.x),
                 parent.y + parent.height * (anchorMin.y + span.y * pivot.y)};
  return {{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, ref};
}

void RectTransform::awake() {
  ui_ = world().system<UiSystem>();
  if (ui_) ui_->addRect(*this);
  Rect parent;
  if (resolveParentRect(parent)) {
    parentRect_ = parent;
    const Placement p = placeIn(parent);
    anchorRef_ = p.anchorRef;
    rect_ = p.rect;
    placed_ = true;
    adoptPosition();
  } else {
    rect_ = placeIn({}).rect;
  }
}

void RectTransform::onDestroy() {
  if (ui_) ui_->removeRect(*this);
}

// Works up the ancestors to the root canvas and places each parent on the way back, so it needs no
// earlier layout. A canvas below another RectTransform is treated as an ordinary element.
bool RectTransform::resolveParentRect(Rect& out) const {
  const Transform* p = transform().parent();
  if (!p) return false;
  const RectTransform* parent = p->gameObject().getComponent<RectTransform>();
  if (!parent) return false;
  const Transform* above = parent->transform().parent();
  if (const Canvas* c = parent->gameObject().getComponent<Canvas>();
      c && (!above || !above->gameObject().getComponent<RectTransform>())) {
    out = c->rootRect(Screen::of(world()).size());
    return true;
  }
  Rect grand;
  if (!parent->resolveParentRect(grand)) return false;
  out = parent->placeIn(grand).rect;
  return true;
}

void RectTransform::settle(const Rect& parentRect) {
  parentRect_ = parentRect;
  const Placement p = placeIn(parentRect);
  rect_ = p.rect;
  const Vec3 local = transform().localPosition();
  if (!placed_) {
    anchorRef_ = p.anchorRef;
    adoptPosition();
  } else if (p.anchorRef != anchorRef_) {
    // Moves the element along with its anchor point: if that goes from 0 to 50, a local x of 10
    // becomes 60 and the offset stays 10.
    moveLocal(Vec2{local.x, local.y} + p.anchorRef - anchorRef_);
  }
  placed_ = true;
  anchorRef_ = p.anchorRef;
  // Read back from the transform, so a position written there directly becomes the new anchored
  // position.
  const Vec3 now = transform().localPosition();
  anchoredPosition_ = Vec2{now.x, now.y} - anchorRef_;
}

void RectTransform::placeAt(const Rect& parentRect, Vec2 anchored) {
  parentRect_ = parentRect;
  anchorRef_ = placeIn(parentRect).anchorRef;
  placed_ = true;
  anchoredPosition_ = anchored;
  moveLocal(anchorRef_ + anchored);
}

void RectTransform::adoptPosition() {
  // An unchanged write count means nobody has moved the transform since the anchored position was
  // set, so the anchored value wins; otherwise the local position does.
  if (transform().positionWrites() == anchoredAt_) {
    moveLocal(anchorRef_ + anchoredPosition_);
    return;
  }
  const Vec3 l = transform().localPosition();
  anchoredPosition_ = Vec2{l.x, l.y} - anchorRef_;
}

void RectTransform::moveLocal(Vec2 xy) {
  const Vec3 l = transform().localPosition();
  if (l.x != xy.x || l.y != xy.y) transform().setLocalPosition({xy.x, xy.y, l.z});
}

Vec2 RectTransform::anchoredPosition() const {
  if (!placed_) return anchoredPosition_;
  const Vec3 l = transform().localPosition();
  return Vec2{l.x, l.y} - anchorRef_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  anchoredPosition_ = p;
  if (!placed_) {
    anchoredAt_ = transform().positionWrites();
    return;
  }
  // Recomputed because the anchors or pivot may have changed since the last placement.
  anchorRef_ = placeIn(parentRect_).anchorRef;
  moveLocal(anchorRef_ + p);
}

Rect RectTransform::rect() const { return placed_ ? placeIn(parentRect_).rect : rect_; }

// Zero is excluded so that an element no pass has reached does not match a counter still at zero.
bool RectTransform::laidOut() const { return ui_ && layoutPass_ != 0 && layoutPass_ == ui_->layoutPasses(); }

}  // namespace sd
