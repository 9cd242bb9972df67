// Cost of building the navigation mesh of a city-sized scene, and of a frame of many agents
// walking it or chasing a moving target.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_builder.hpp"
#include "platform/navigation/navigation.hpp"

namespace {
using namespace sd;

constexpr float kDt = 1.0f / 60.0f;

// A square city `blocks` x `blocks` of 30 m building blocks between 10 m streets, on one floor
// slab, with a few props (benches, kiosks, lamps) along the streets.
std::vector<NavBox> city(int blocks) {
  const float pitch = 40, half = blocks * pitch / 2;
  std::vector<NavBox> boxes{{{0, -0.5f, 0}, {}, {half + 10, 0.5f, half + 10}}};
  for (int i = 0; i < blocks; ++i)
    for (int j = 0; j < blocks; ++j) {
      const float x = -half + pitch * (i + 0.5f), z = -half + pitch * (j + 0.5f);
      boxes.push_back({{x, 6, z}, {}, {15, 6, 15}});
      for (int k = 0; k < 4; ++k)
        boxes.push_back({{x - 14 + 9 * k, 0.5f, z + 17}, Quat::euler(0, 20.0f * k, 0), {0.8f, 0.5f, 0.4f}});
    }
  return boxes;
}

void BM_BuildCityMesh(benchmark::State& state) {
  const auto boxes = city(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(buildNavMesh(boxes, NavMeshSettings{}));
  state.counters["boxes"] = static_cast<double>(boxes.size());
  state.counters["area_m2"] = static_cast<double>((state.range(0) * 40 + 20) * (state.range(0) * 40 + 20));
}
BENCHMARK(BM_BuildCityMesh)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

struct CityWorld {
  log::Capture quiet;
  World world;
  Navigation& nav = world.addSystem<Navigation>(world);
  std::vector<NavMeshAgent*> agents;

  CityWorld(int blocks, int count) {
    nav.setGeometry(city(blocks));
    const float half = blocks * 40 / 2.0f;
    for (int i = 0; i < count; ++i) {
      GameObject& o = world.createObject("Walker");
      // Along the streets, spread over the city.
      const float t = static_cast<float>(i) / static_cast<float>(count);
      o.transform().setPosition({-half + 2 * half * t, 0, -half});
      agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    world.step(kDt);
  }
};

// Agents crossing the city from one edge to the other.
void BM_WalkersFrame(benchmark::State& state) {
  const int blocks = 10;
  CityWorld c(blocks, static_cast<int>(state.range(0)));
  const float half = blocks * 40 / 2.0f;
  for (size_t i = 0; i < c.agents.size(); ++i)
    c.agents[i]->setDestination({half - 2 * half * (static_cast<float>(i) / c.agents.size()), 0, half});
  for (int i = 0; i < 30; ++i) c.world.step(kDt);  // the first searches are spread over frames
  for (auto _ : state) c.world.step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkersFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Agents asking every frame for a target that moves, as chasers and followers do.
void BM_ChasersFrame(benchmark::State& state) {
  CityWorld c(4, static_cast<int>(state.range(0)));
  float t = 0;
  for (auto _ : state) {
    t += kDt;
    const Vec3 target{-20 + 3 * t, 0, 0};  // along a street
    if (t > 12) t = 0;
    for (NavMeshAgent* a : c.agents) a->setDestination(target);
    c.world.step(kDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChasersFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
