// Frame time of the window client for a street of 5,000 boxes: the world's step, the scene
// drawn through the camera (culling, batching, instanced draws), the UI over it and the swap,
// with glFinish so the GPU's (llvmpipe's) work is inside the measurement. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/default/render_bench
#include <benchmark/benchmark.h>

#include "app/services.hpp"
#include "app/window/frame_drawer.hpp"
#include "app/window/gl.hpp"
#include "bench_window.hpp"
#include "platform/camera/camera.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {
namespace {

constexpr int kBoxes = 5000;
constexpr int kColumns = 100;  // 100 x 50 boxes, 2 units apart

// The camera's placement decides how many of the boxes survive culling.
enum class View { WholeStreet, InsideTheStreet };

void frameTime(benchmark::State& state, View view) {
  const auto window = benchWindow(state);
  if (!window) return;
  World world;
  installServices(world);
  world.scenes().createScene("Street");
  GameObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<Light>();
  for (int i = 0; i < kBoxes; ++i) {
    GameObject& o = world.createObject("Box");
    const float x = static_cast<float>(i % kColumns) * 2 - kColumns;
    const float z = static_cast<float>(i / kColumns) * 2;
    const float h = 1 + static_cast<float>((i * 7919) % 5);
    o.transform().setPosition({x, h / 2, z});
    o.transform().setLocalScale({1.4f, h, 1.4f});
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.shape = i % 10 == 0 ? MeshShape::Cylinder : MeshShape::Box;
    r.color = {0.3f + 0.7f * static_cast<float>(i % 3) / 2, 0.5f,
               0.3f + 0.7f * static_cast<float>(i % 5) / 4};
  }
  GameObject& eye = world.createObject("Camera");
  eye.tag = "MainCamera";
  Camera& camera = eye.addComponent<Camera>();
  if (view == View::WholeStreet) {
    eye.transform().setPosition({0, 90, -40});
    eye.transform().setEulerAngles({55, 0, 0});
    camera.farClipPlane = 400;
  } else {
    eye.transform().setPosition({0, 3, 20});
    eye.transform().setEulerAngles({10, 30, 0});
    camera.farClipPlane = 80;
  }
  FrameDrawer drawer(world, *window);
  const PixelSize size = window->drawableSize();
  for (int warm = 0; warm < 3; ++warm) {
    world.step(1.0f / 60.0f);
    drawer.draw(size);
    window->swap();
  }
  for (auto _ : state) {
    world.step(1.0f / 60.0f);
    drawer.draw(size);
    glFinish();
    window->swap();
  }
  state.counters["instances"] = static_cast<double>(drawer.scene().lastInstances());
  state.counters["draws"] = static_cast<double>(drawer.scene().lastDrawCalls());
}

// The engine side alone, without a display: culling the 5,000 renderers and sorting the
// visible ones into batches.
void BM_RenderListOfTheStreet(benchmark::State& state) {
  World world;
  installServices(world);
  world.scenes().createScene("Street");
  for (int i = 0; i < kBoxes; ++i) {
    GameObject& o = world.createObject("Box");
    o.transform().setPosition(
        {static_cast<float>(i % kColumns) * 2 - kColumns, 0.5f, static_cast<float>(i / kColumns) * 2});
    o.addComponent<MeshRenderer>().shape = i % 10 == 0 ? MeshShape::Cylinder : MeshShape::Box;
  }
  GameObject& eye = world.createObject("Camera");
  eye.transform().setPosition({0, 3, 20});
  eye.transform().setEulerAngles({10, 30, 0});
  Camera& camera = eye.addComponent<Camera>();
  camera.farClipPlane = 80;
  struct NoPictures final : TextureSource {
    int textureIndex(const std::string&) override { return -1; }
  } pictures;
  const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  RenderList list;
  for (auto _ : state) {
    list.begin(viewProjection);
    list.addRenderers(*world.system<RenderScene>(), pictures);
    list.finish();
    benchmark::DoNotOptimize(list.batches().data());
  }
  state.counters["visible"] = static_cast<double>(list.instances().size());
}
BENCHMARK(BM_RenderListOfTheStreet)->Unit(benchmark::kMicrosecond);

void BM_FrameWholeStreet(benchmark::State& s) { frameTime(s, View::WholeStreet); }
void BM_FrameInsideTheStreet(benchmark::State& s) { frameTime(s, View::InsideTheStreet); }
BENCHMARK(BM_FrameWholeStreet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameInsideTheStreet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sd
