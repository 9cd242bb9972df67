#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/image.hpp"
#include "ui_world.hpp"

namespace sd {
namespace {

using test::UiWorld;

void expectRect(const Rect& r, const Rect& e, float eps = 1e-2f) {
  EXPECT_NEAR(r.x, e.x, eps);
  EXPECT_NEAR(r.y, e.y, eps);
  EXPECT_NEAR(r.width, e.width, eps);
  EXPECT_NEAR(r.height, e.height, eps);
}

// A 1280x720 layout on three screens: the reference space scales by the logarithmic blend of
// the width and height ratios (match 0.5), and anchors hold elements to corners and edges.
TEST(Layout, AnchorsAndReferenceScalingPlaceElementsOnAnyScreen) {
  struct Screen {
    int w, h;
    float scale;
  } screens[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {2560, 1080, std::sqrt(2.0f * 1.5f)}};
  for (const auto& sc : screens) {
    SCOPED_TRACE(testing::Message() << sc.w << "x" << sc.h);
    UiWorld w;
    w.screen.setSize(sc.w, sc.h);
    Canvas& canvas = w.canvas("Canvas");
    // Top-right corner, 10 units in from both edges.
    RectTransform& corner = w.element("Corner", canvas, {-10, -10}, {100, 50}, {1, 1}, {1, 1}, {1, 1});
    // A bar along the bottom edge: the full width less 20 units each side, 80 units tall.
    RectTransform& bar = w.element("Bar", canvas, {0, 0}, {-40, 80}, {0, 0}, {1, 0}, {0.5f, 0});
    // A centred child of the bar, in the bar's own space.
    RectTransform& child = w.element("Child", bar, {30, 0}, {20, 20});
    w.step();
    const float s = sc.scale, W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
    EXPECT_NEAR(canvas.scaleFactor(w.screen.size()), s, 1e-4f);
    expectRect(corner.screenRect(), {W - 110 * s, H - 60 * s, 100 * s, 50 * s});
    expectRect(bar.screenRect(), {20 * s, 0, W - 40 * s, 80 * s});
    expectRect(child.screenRect(), {W / 2 + 20 * s, 30 * s, 20 * s, 20 * s});
    expectRect(bar.rect(), {-(W / s - 40) / 2, 0, W / s - 40, 80});
    EXPECT_TRUE(corner.laidOut());
  }
}

TEST(Layout, LocalPositionAndAnchoredPositionStayInStep) {
  UiWorld w;
  Canvas& canvas = w.canvas("Canvas");
  // Anchored to the top left corner: the anchor reference point is (-640, 360) from the centre.
  RectTransform& icon = w.element("Icon", canvas, {50, -40}, {20, 20}, {0, 1}, {0, 1});
  EXPECT_EQ(icon.transform().localPosition(), (Vec3{-590, 320, 0})) << "placed as soon as it wakes";

  // Code moves it the way the game's panels do, through the transform's local position.
  icon.transform().setLocalPosition({-600, 190.13f, 0});
  EXPECT_NEAR(icon.anchoredPosition().x, 40, 1e-4f);
  EXPECT_NEAR(icon.anchoredPosition().y, 190.13f - 360, 1e-3f);
  w.step();
  EXPECT_NEAR(icon.screenRect().x, 40 - 10, 1e-3f);
  EXPECT_NEAR(icon.transform().localPosition().y, 190.13f, 1e-4f) << "the layout keeps what code wrote";

  // A bigger screen moves the corner away: the anchored position is kept, the local one follows.
  w.screen.setSize(1600, 720);  // scale 1.118, reference space 1431 x 644
  w.step();
  const Rect root = canvas.rootRect(w.screen.size());
  EXPECT_NEAR(icon.anchoredPosition().x, 40, 1e-3f);
  EXPECT_NEAR(icon.transform().localPosition().x, root.x + 40, 1e-3f);
  EXPECT_NEAR(icon.transform().localPosition().y, root.yMax() + 190.13f - 360, 1e-3f);

  // Growing a panel's height changes its rect at once; the z of the local position is the caller's.
  RectTransform& panel = w.element("Panel", canvas, {0, 0}, {300, 200});
  panel.sizeDelta.y += 125;
  EXPECT_FLOAT_EQ(panel.rect().height, 325);
  panel.transform().setLocalPosition({0, -25, 7});
  w.step();
  EXPECT_EQ(panel.transform().localPosition().z, 7);
  EXPECT_NEAR(panel.screenRect().y,
              360 * (w.screen.size().y / 720) - 25 * canvas.scaleFactor(w.screen.size()) -
                  162.5f * canvas.scaleFactor(w.screen.size()),
              1e-2f);
}

TEST(Layout, ACanvasUnderAPlainObjectIsARootCanvas) {
  UiWorld w;
  GameObject& holder = w.world.createObject("UI");
  Canvas& canvas = w.canvas("Canvas");
  canvas.transform().setParent(&holder.transform(), false);
  RectTransform& corner = w.element("Corner", canvas, {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(corner.transform().localPosition(), (Vec3{-640, -360, 0}));
  w.step();
  EXPECT_EQ(corner.screenRect(), (Rect{0, 0, 100, 100}));
}

TEST(Layout, ScaledElementsScaleTheirChildren) {
  UiWorld w;
  Canvas& canvas = w.canvas("Canvas");
  RectTransform& big = w.element("Big", canvas, {100, 0}, {100, 100});
  big.transform().setLocalScale({2, 2, 1});
  RectTransform& inner = w.element("Inner", big, {10, 10}, {10, 10});
  w.step();
  expectRect(big.screenRect(), {640 + 100 - 100, 360 - 100, 200, 200});
  expectRect(inner.screenRect(), {740 + 20 - 10, 360 + 20 - 10, 20, 20});
}

TEST(Layout, GridPlacesActiveChildrenInCellsAndFitsItsContent) {
  UiWorld w;
  Canvas& canvas = w.canvas("Canvas");
  RectTransform& grid = w.element("Grid", canvas, {0, 0}, {340, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
  GridLayoutGroup& g = grid.gameObject().addComponent<GridLayoutGroup>();
  g.cellSize = {100, 50};
  g.spacing = {10, 5};
  g.padding = {10, 10, 20, 0};
  g.fitContent = true;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 7; ++i) items.push_back(&w.element("Item" + std::to_string(i), grid, {0, 0}, {1, 1}));
  items[2]->gameObject().setActive(false);  // inactive children take no cell
  w.step();
  // Width 340 less padding 20 holds three 100-wide cells with 10 between: 6 items in 2 rows.
  const float top = 720;
  auto cell = [&](int col, int row) {
    return Rect{640 - 170 + 10 + col * 110.0f, top - 20 - row * 55.0f - 50, 100, 50};
  };
  expectRect(items[0]->screenRect(), cell(0, 0));
  expectRect(items[1]->screenRect(), cell(1, 0));
  expectRect(items[3]->screenRect(), cell(2, 0));
  expectRect(items[4]->screenRect(), cell(0, 1));
  expectRect(items[6]->screenRect(), cell(2, 1));
  EXPECT_FLOAT_EQ(grid.rect().height, 20 + 2 * 50 + 5) << "fitted to its rows";

  g.constraint = GridConstraint::FixedColumnCount;
  g.constraintCount = 2;
  items[2]->gameObject().setActive(true);
  w.step();
  expectRect(items[2]->screenRect(), cell(0, 1));
  expectRect(items[6]->screenRect(), cell(0, 3));
  EXPECT_FLOAT_EQ(grid.rect().height, 20 + 4 * 50 + 3 * 5);
}

// Wild grid settings from content (a count of 2^31 - 1, cells of no or negative width) lay the
// three items out as the nearest sane grid would: one row, or one column.
TEST(Layout, AGridWithWildSettingsLaysItsItemsOutInOneRowOrColumn) {
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count;
    Vec2 cell, spacing;
    bool oneRow;
  };
  const Case cases[] = {
      {"column count 2^31-1", GridConstraint::FixedColumnCount, INT32_MAX, {100, 50}, {10, 5}, true},
      {"row count 2^31-1", GridConstraint::FixedRowCount, INT32_MAX, {100, 50}, {10, 5}, false},
      {"flexible, cells of no width", GridConstraint::Flexible, 2, {0, 50}, {0, 5}, true},
      {"flexible, cells of negative width", GridConstraint::Flexible, 2, {-100, 50}, {0, 5}, false},
      {"flexible, cells 1e38 wide with a gap of -1e38",
       GridConstraint::Flexible,
       2,
       {1e38f, 50},
       {-1e38f, 5},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& grid = w.element("Grid", canvas, {0, 0}, {340, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    GridLayoutGroup& g = grid.gameObject().addComponent<GridLayoutGroup>();
    g.constraint = c.constraint;
    g.constraintCount = c.count;
    g.cellSize = c.cell;
    g.spacing = c.spacing;
    g.fitContent = true;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) items.push_back(&w.element("Item" + std::to_string(i), grid, {0, 0}, {1, 1}));
    w.step();
    const Rect first = items[0]->screenRect(), last = items[2]->screenRect();
    ASSERT_TRUE(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(last.x) &&
                std::isfinite(last.y));
    if (c.oneRow) {
      EXPECT_FLOAT_EQ(last.y, first.y);
      EXPECT_FLOAT_EQ(grid.rect().height, 50) << "fitted to its one row";
    } else {
      EXPECT_FLOAT_EQ(last.x, first.x);
      EXPECT_FLOAT_EQ(last.y, first.y - 2 * 55) << "three rows, 50 high with 5 between";
    }
  }
}

// A hidden panel's elements laid out by code before they first wake keep the code's place; an
// element code left alone takes the scene file's; of the two ways code places one, the later
// counts.
TEST(Layout, APositionSetByCodeBeforeAnElementWakesStands) {
  UiWorld w;
  w.world.content().addDocument("scenes/Hud.json", nlohmann::json::parse(R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
    {"id": 2, "name": "Panel", "parent": 1, "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [-520, 80], "sizeDelta": [220, 300]}}]},
    {"id": 3, "name": "Moved", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 500], "sizeDelta": [200, 80]}}]},
    {"id": 4, "name": "Untouched", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 500], "sizeDelta": [200, 80]}}]},
    {"id": 5, "name": "MovedThenAnchored", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 500], "sizeDelta": [200, 80]}}]}]})"));
  w.world.scenes().loadNow("Hud");
  auto rect = [&](const char* path) { return w.world.findByPath(path)->getComponent<RectTransform>(); };
  w.world.findByPath("Canvas/Panel/Moved")->transform().setLocalPosition({-40, 102.77f, 0});
  w.world.findByPath("Canvas/Panel/MovedThenAnchored")->transform().setLocalPosition({5, 5, 0});
  rect("Canvas/Panel/MovedThenAnchored")->setAnchoredPosition({7, -9});
  w.world.findByPath("Canvas/Panel")->setActive(true);
  w.step();

  EXPECT_EQ(rect("Canvas/Panel/Moved")->anchoredPosition(), (Vec2{-40, 102.77f}));
  EXPECT_EQ(w.world.findByPath("Canvas/Panel/Moved")->transform().localPosition(), (Vec3{-40, 102.77f, 0}));
  EXPECT_EQ(rect("Canvas/Panel/Untouched")->anchoredPosition(), (Vec2{0, 500}));
  EXPECT_EQ(rect("Canvas/Panel/MovedThenAnchored")->anchoredPosition(), (Vec2{7, -9}));
  const Rect panel = rect("Canvas/Panel")->screenRect(), moved = rect("Canvas/Panel/Moved")->screenRect();
  EXPECT_TRUE(moved.y > panel.y && moved.y + moved.height < panel.y + panel.height)
      << "the element shows inside its panel";
}

}  // namespace
}  // namespace sd
