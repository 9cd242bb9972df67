// The UI's per-frame cost on a menu-sized tree: the layout pass with touch routing, and the
// draw list the window client reads.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using namespace sd;

RectTransform& element(World& w, Transform& parent, Vec2 at, Vec2 size) {
  GameObject& o = w.createObject("E");
  o.transform().setParent(&parent, false);
  RectTransform& r = o.addComponent<RectTransform>();
  r.sizeDelta = size;
  r.setAnchoredPosition(at);
  return r;
}

// `panels` panels of a grid of eight buttons each, every button an image with a label: four
// elements per button, about 40 per panel.
struct Menu {
  World world;
  Screen& screen = world.addSystem<Screen>();
  UiSystem& ui = world.addSystem<UiSystem>(world);

  explicit Menu(int panels) {
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
      RectTransform& panel = element(world, canvas.transform(), {-500.0f + 100 * (p % 10), 0}, {400, 300});
      panel.gameObject().addComponent<Image>();
      GridLayoutGroup& grid = panel.gameObject().addComponent<GridLayoutGroup>();
      grid.cellSize = {90, 60};
      for (int b = 0; b < 8; ++b) {
        RectTransform& button = element(world, panel.transform(), {}, {1, 1});
        button.gameObject().addComponent<Image>().sprite = "button";
        button.gameObject().addComponent<Button>();
        RectTransform& label = element(world, button.transform(), {}, {80, 40});
        label.gameObject().addComponent<Text>().text = "Level " + std::to_string(b + 1);
      }
    }
    world.step(1.0f / 60.0f);
  }
};

void BM_UiFrame(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  InputEvent held;
  held.kind = InputEvent::Kind::Touch;
  held.touch = {0, {300, 300}, {}, TouchPhase::Began};
  menu.world.input().queue(held);
  menu.world.input().newFrame();
  menu.ui.frameUpdate(1.0f / 60.0f);  // the finger goes down on a button and stays
  menu.world.input().newFrame();
  for (auto _ : state) menu.ui.frameUpdate(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
}
BENCHMARK(BM_UiFrame)->Arg(4)->Arg(16);

void BM_UiDrawList(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(menu.ui.drawList().size());
  state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
}
BENCHMARK(BM_UiDrawList)->Arg(4)->Arg(16);

}  // namespace
