/*
 * Turns drags, normalized positions and requests to show an item into one operation: shifting the
 * content's local position within the view's edges. Each request first measures view and content
 * in the view's own local units, so a missing content or one that is not a direct child makes it
 * do nothing. Listeners hear a move only when the position really changed. Showing an item waits
 * for the layout pass, because it needs the item's fresh screen rectangle.
 */
#include "platform/ui/scroll_rect.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd {

void ScrollRect::describe(Describer<ScrollRect>& d) {
  SD_FIELD(d, content);
  SD_FIELD(d, horizontal);
  SD_FIELD(d, vertical);
}
SD_REGISTER_COMPONENT(ScrollRect);

void ScrollRect::awake() {
  PointerTarget::awake();
  rectTransform().scroll_ = this;
  if (const RectTransform* c = content.get(); c && c->transform().parent() != &transform())
    log::error("{}: ScrollRect content '{}' must be a direct child; the view will not scroll",
               gameObject().path(), c->gameObject().name);
}

void ScrollRect::onDestroy() {
  if (rectTransform().scroll_ == this) rectTransform().scroll_ = nullptr;
  PointerTarget::onDestroy();
}

bool ScrollRect::geometry(Geometry& g) const {
  const RectTransform* c = content.get();
  if (!c || c->transform().parent() != &transform()) return false;
  g.view = rectTransform().rect();
  // Placed afresh from the current anchors and size, so the result does not depend on the
  // content's cached rectangle.
  const Rect local = c->placeIn(g.view).rect;
  const Vec3 p = c->transform().localPosition();
  g.content = {p.x + local.x, p.y + local.y, local.width, local.height};
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Geometry g;
  if (!geometry(g)) return {};
  const float sx = g.content.width - g.view.width, sy = g.content.height - g.view.height;
  // With a view from x -50, 100 wide, and content from x -150, 300 wide, the result is (-50 + 150)
  // / 200 = 0.5. An axis with nothing to scroll reports 0.
  return {sx > 0 ? (g.view.x - g.content.x) / sx : 0.0f, sy > 0 ? (g.view.y - g.content.y) / sy : 0.0f};
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  Geometry g;
  if (!geometry(g)) return;
  const float sx = std::max(g.content.width - g.view.width, 0.0f);
  const float sy = std::max(g.content.height - g.view.height, 0.0f);
  moveContent({g.view.x - std::clamp(n.x, 0.0f, 1.0f) * sx - g.content.x,
               g.view.y - std::clamp(n.y, 0.0f, 1.0f) * sy - g.content.y});
}

bool ScrollRect::moveContent(Vec2 delta) {
  Geometry g;
  if (!geometry(g)) return false;
  // A content smaller than the view rests at the view's top left.
  const float minX = std::min(g.view.xMax() - g.content.width, g.view.x), maxX = g.view.x;
  // For a view from y -50 to 50, content 300 high may have its bottom between -250 and -50. At 60
  // high both limits become -10, which pins its top to 50.
  const float minY = g.view.yMax() - g.content.height, maxY = std::max(minY, g.view.y);
  float x = g.content.x, y = g.content.y;
  if (horizontal) x = std::clamp(x + delta.x, minX, maxX);
  if (vertical) y = std::clamp(y + delta.y, minY, maxY);
  // The false result also spares the layout pass a second visit of the subtree.
  if (x == g.content.x && y == g.content.y) return false;
  Transform& t = content->transform();
  const Vec3 p = t.localPosition();
  t.setLocalPosition({p.x + x - g.content.x, p.y + y - g.content.y, p.z});
  onValueChanged(normalizedPosition());
  return true;
}

void ScrollRect::pointerDrag(const PointerEvent& e) {
  const Vec2 s = rectTransform().pixelScale();
  if (s.x == 0 || s.y == 0) return;
  moveContent({e.delta.x / s.x, e.delta.y / s.y});
}

bool ScrollRect::afterLayout() {
  const RectTransform* item = pendingItem_.get();
  // Cleared before the checks, so a request lasts for one pass even when its item was not laid
  // out.
  pendingItem_.reset();
  if (!item || !item->laidOut()) return false;
  const RectTransform& self = rectTransform();
  const Vec2 s = self.pixelScale();
  if (s.x == 0 || s.y == 0) return false;
  // Own local units from screen pixels, through the matching corners of the own rectangle.
  const Rect own = self.rect(), screen = self.screenRect();
  const Vec2 pixel = item->screenRect().center();
  // With scale 2, own.x -50 and screen.x 100, pixel 260 maps to -50 + 160 / 2 = 30; if the view's
  // centre is 0, the content moves by -30.
  const Vec2 at{own.x + (pixel.x - screen.x) / s.x, own.y + (pixel.y - screen.y) / s.y};
  return moveContent(own.center() - at);
}

}  // namespace sd
