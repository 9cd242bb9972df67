// A frame of the generated city, from street level and from above, for cities of half, the
// shipped and double the area (6, 8 and 11 blocks a side, made by the generator into a
// temporary folder at start). The render lists alone (culling, figures, sorting into batches,
// for the camera and for the sun's shadow map) need no display; the whole frame (the lists,
// the draws, glFinish) runs under one:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/default/city_bench
// Counters: visible instances, draw calls of the camera and of the shadow pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/services.hpp"
#include "app/window/gl.hpp"
#include "app/window/scene_renderer.hpp"
#include "app/window/texture_cache.hpp"
#include "bench_window.hpp"
#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/character_figures.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

// The city's scene file for `blocks` a side, generated once per run.
const nlohmann::json& cityOf(int blocks) {
  static std::map<int, nlohmann::json> made;  // benchmark-process cache, not game state
  if (auto it = made.find(blocks); it != made.end()) return it->second;
  const fs::path file =
      fs::temp_directory_path() / ("stardom-bench-city-" + std::to_string(blocks) + ".json");
  const std::string cmd = "python3 scripts/content/make_main_scene.py --city-only --blocks " +
                          std::to_string(blocks) + " --out " + file.string() + " >/dev/null";
  if (std::system(cmd.c_str()) != 0) return made[blocks];
  std::ifstream in(file);
  return made[blocks] = nlohmann::json::parse(in, nullptr, false);
}

enum class View { Street, Above };

struct CityWorld {
  World world;
  Camera* camera = nullptr;
  bool ok = false;
  CityWorld(int blocks, View view) {
    installServices(world);
    const nlohmann::json& doc = cityOf(blocks);
    if (!doc.is_object()) return;
    world.content().addDocument("scenes/BenchCity.json", doc);
    if (!world.scenes().loadNow("BenchCity")) return;
    world.system<Screen>()->setSize(1280, 720);
    GameObject& eye = world.createObject("Camera");
    camera = &eye.addComponent<Camera>();
    camera->farClipPlane = 1500;
    if (view == View::Street) {
      eye.transform().setPosition({-1.75f, 1.8f, -230});
      eye.transform().setEulerAngles({-3, 0, 0});
    } else {
      eye.transform().setPosition({-120, 160, -260});
      eye.transform().setEulerAngles({35, 35, 0});
    }
    world.step(1.0f / 60.0f);
    ok = true;
  }
};

void renderLists(benchmark::State& state, View view) {
  const int blocks = static_cast<int>(state.range(0));
  CityWorld c(blocks, view);
  if (!c.ok) {
    state.SkipWithError("the city could not be generated (python3 scripts/content/make_main_scene.py)");
    return;
  }
  struct NoPictures final : TextureSource {
    int textureIndex(const std::string&) override { return -1; }
  } pictures;
  const Mat4 vp = c.camera->projectionMatrix() * c.camera->viewMatrix();
  RenderList list;
  CharacterFigures figures;
  for (auto _ : state) {
    list.begin(vp);
    list.addRenderers(*c.world.system<RenderScene>(), pictures);
    figures.add(list, c.world);
    list.finish();
    benchmark::DoNotOptimize(list.batches().data());
  }
  state.counters["renderers"] = static_cast<double>(c.world.system<RenderScene>()->renderers().size());
  state.counters["visible"] = static_cast<double>(list.instances().size());
  state.counters["batches"] = static_cast<double>(list.batches().size());
}

void frame(benchmark::State& state, View view) {
  const auto window = benchWindow(state);
  if (!window) return;
  CityWorld c(static_cast<int>(state.range(0)), view);
  if (!c.ok) {
    state.SkipWithError("the city could not be generated");
    return;
  }
  TextureCache textures(c.world.content().root());
  SceneRenderer renderer(c.world, textures);
  for (int warm = 0; warm < 3; ++warm) renderer.draw({1280, 720});
  for (auto _ : state) {
    renderer.draw({1280, 720});
    glFinish();
  }
  state.counters["visible"] = static_cast<double>(renderer.lastInstances());
  state.counters["draws"] = static_cast<double>(renderer.lastDrawCalls());
  state.counters["shadowDraws"] = static_cast<double>(renderer.lastShadowDrawCalls());
}

void BM_CityRenderListStreet(benchmark::State& s) { renderLists(s, View::Street); }
void BM_CityRenderListAbove(benchmark::State& s) { renderLists(s, View::Above); }
void BM_CityFrameStreet(benchmark::State& s) { frame(s, View::Street); }
void BM_CityFrameAbove(benchmark::State& s) { frame(s, View::Above); }
BENCHMARK(BM_CityRenderListStreet)->Arg(6)->Arg(8)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityRenderListAbove)->Arg(6)->Arg(8)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityFrameStreet)->Arg(6)->Arg(8)->Arg(11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CityFrameAbove)->Arg(6)->Arg(8)->Arg(11)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sd
