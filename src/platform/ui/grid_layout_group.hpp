#pragma once
// Lays out the active children of its element in a grid of equal cells, from the top left,
// row by row (startAxis Horizontal) or column by column (Vertical). Children get top-left
// anchors, the cell size and their cell's place; what a scene or code sets on them is
// overwritten by each layout. With fitContent the element grows to hold every cell along the
// axis the grid grows (height for a fixed column count or a flexible row-by-row grid, width
// for a fixed row count or a flexible column-by-column grid), as a scroll view's content does.
#include "platform/camera/rect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/enum_codec.hpp"

namespace sd {

class RectTransform;
class UiSystem;

struct RectOffset {
  static void describe(Describer<RectOffset>& d);
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
SD_NAMED_ENUM(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
enum class GridAxis { Horizontal, Vertical };
SD_NAMED_ENUM(GridAxis, "Horizontal", "Vertical");

class GridLayoutGroup : public Component {
 public:
  static void describe(Describer<GridLayoutGroup>& d);

  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  bool fitContent = false;

  // Layout pass, before the own rectangle is placed in `parentRect`: fits the size (fitContent).
  void fit(const Rect& parentRect, const UiSystem& ui);
  // Layout pass, once the own rectangle is known: places the children.
  void arrange(const UiSystem& ui);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  struct Shape {
    int count = 0, columns = 1, rows = 1;
  };
  Shape shape(float width, float height, const UiSystem& ui) const;

  RectTransform* rect_ = nullptr;
};

}  // namespace sd
