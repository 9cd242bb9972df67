// The fight workload (fight_scene.hpp): the cost of one 1/60 s frame of N fighters exchanging
// projectiles, on one core, and how it grows from 50 to 200 fighters.
#include <benchmark/benchmark.h>

#include "fight_scene.hpp"

namespace {

void BM_FightFrame(benchmark::State& state) {
  sd::World world;
  sd::fight::Scene scene(world, static_cast<int>(state.range(0)));
  scene.step(120);  // two seconds: every fighter has fired and the first shots have landed
  for (auto _ : state) scene.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
  state.counters["damage"] = static_cast<double>(scene.damageTaken());
}
BENCHMARK(BM_FightFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
