/*
 * Computes a grid's columns and rows from its active children and places each child in its cell.
 * Both fit and arrange get their counts from shape, so the size and the placement follow the same
 * rules. fit changes only the element's sizeDelta, and arrange then reads the rectangle that
 * results, so fit has to come first.
 */
#include "platform/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/core/world.hpp"
#include "platform/math/finite.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {

void RectOffset::describe(Describer<RectOffset>& d) {
  SD_FIELD(d, left);
  SD_FIELD(d, right);
  SD_FIELD(d, top);
  SD_FIELD(d, bottom);
}

void GridLayoutGroup::describe(Describer<GridLayoutGroup>& d) {
  SD_FIELD(d, padding);
  SD_FIELD(d, cellSize);
  SD_FIELD(d, spacing);
  SD_FIELD(d, startAxis);
  SD_FIELD(d, constraint);
  SD_FIELD(d, constraintCount);
  SD_FIELD(d, fitContent);
}
SD_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::awake() {
  rect_ = &RectTransform::of(gameObject());
  rect_->grid_ = this;
}

void GridLayoutGroup::onDestroy() {
  if (rect_->grid_ == this) rect_->grid_ = nullptr;
}

GridLayoutGroup::Shape GridLayoutGroup::shape(float width, float height, const UiSystem& ui) const {
  Shape s;
  for (const Transform* c : transform().children())
    if (c->gameObject().activeSelf() && ui.rectTransformOf(*c)) ++s.count;
  // With no children the grid still counts as one cell: the clamps and divisions below need n to
  // be at least 1, and fit keeps room for one row or column.
  const int n = std::max(s.count, 1);
  // Neither count needs to exceed the children: a larger one lays them out the same, and
  // keeps the sums below from overflowing (a count of 2^31 - 1, a cell of zero width).
  auto fitting = [n](float space, float cell, float gap) {
    // n cells have only n - 1 gaps, so one gap is added to the space: 320 wide with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that
    // fits exactly.
    return clampToInt(std::floor((space + gap + 1e-3f) / (cell + gap)), 1, n);
  };
  const int fixed = std::clamp(constraintCount, 1, n);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      // Rounds up so that a partly filled row counts: 7 children in 3 columns need (7 + 2) / 3 = 3
      // rows.
      s.columns = fixed, s.rows = (n + fixed - 1) / fixed;
      break;
    case GridConstraint::FixedRowCount:
      s.rows = fixed, s.columns = (n + fixed - 1) / fixed;
      break;
    case GridConstraint::Flexible:
      if (startAxis == GridAxis::Horizontal) {
        s.columns = fitting(width - padding.left - padding.right, cellSize.x, spacing.x);
        s.rows = (n + s.columns - 1) / s.columns;
      } else {
        s.rows = fitting(height - padding.top - padding.bottom, cellSize.y, spacing.y);
        s.columns = (n + s.rows - 1) / s.rows;
      }
      break;
  }
  return s;
}

void GridLayoutGroup::fit(const Rect& parentRect, const UiSystem& ui) {
  if (!fitContent) return;
  const Rect own = rect_->placeIn(parentRect).rect;
  const Shape s = shape(own.width, own.height, ui);
  const Vec2 span = rect_->anchorMax - rect_->anchorMin;
  const bool growsDown = constraint == GridConstraint::FixedColumnCount ||
                         (constraint == GridConstraint::Flexible && startAxis == GridAxis::Horizontal);
  if (growsDown) {
    const float h = padding.top + padding.bottom + s.rows * cellSize.y + (s.rows - 1) * spacing.y;
    // placeIn adds sizeDelta to the anchored share of the parent, so that share is taken off: a
    // height of 320 in a parent of 400 with a span of 0.5 needs 320 - 200 = 120.
    rect_->sizeDelta.y = h - parentRect.height * span.y;
  } else {
    const float w = padding.left + padding.right + s.columns * cellSize.x + (s.columns - 1) * spacing.x;
    rect_->sizeDelta.x = w - parentRect.width * span.x;
  }
}

void GridLayoutGroup::arrange(const UiSystem& ui) {
  const Rect own = rect_->rect_;
  const Shape s = shape(own.width, own.height, ui);
  int i = 0;
  for (const Transform* c : transform().children()) {
    if (!c->gameObject().activeSelf()) continue;
    RectTransform* child = ui.rectTransformOf(*c);
    if (!child) continue;
    // Child 5 lands in column 2, row 1 of a horizontal grid with 3 columns, and in column 1, row 2
    // of a vertical one with 3 rows.
    const int col = startAxis == GridAxis::Horizontal ? i % s.columns : i / s.rows;
    const int row = startAxis == GridAxis::Horizontal ? i / s.columns : i % s.rows;
    ++i;
    // Equal anchors make the span zero, so sizeDelta is the whole size. They are set before
    // placeAt, which derives the anchor point from them.
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = cellSize;
    const Vec2 cellTopLeft{padding.left + col * (cellSize.x + spacing.x),
                           -(padding.top + row * (cellSize.y + spacing.y))};
    // placeAt positions the pivot, so the cell's corner is moved by the pivot's share, with y
    // pointing up: a centred pivot in a 100x100 cell adds (50, -50).
    child->placeAt(own, cellTopLeft + Vec2{child->pivot.x * cellSize.x, -(1 - child->pivot.y) * cellSize.y});
  }
}

}  // namespace sd
