// The cost of one frame of the engine core: a scene of N objects, each with one component
// that updates every frame (it turns its object a little, as a spinning prop would).
#include <benchmark/benchmark.h>

#include "platform/core/world.hpp"

namespace {

class Spinner : public sd::Component {
 protected:
  void update() override {
    sd::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * sd::Quat::angleAxis(90.0f * time().deltaTime, sd::Vec3::up()));
  }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  sd::World world;
  for (int i = 0; i < state.range(0); ++i) world.createObject("Prop").addComponent<Spinner>();
  world.step(1.0f / 60);  // starts
  for (auto _ : state) world.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines waiting out their timers: the per-frame cost of many pending waits.
class Waiter : public sd::Component {
 public:
  sd::Routine loop() {
    for (;;) co_await sd::Wait(0.5);
  }

 protected:
  void start() override { startRoutine(loop()); }
};

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  sd::World world;
  for (int i = 0; i < state.range(0); ++i) world.createObject("W").addComponent<Waiter>();
  world.step(1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A find by type in a scene of N objects where the one wanted sits on the last object: what an
// enemy or a zone pays for each lookup of a scene singleton or of its kind.
class Lookout : public sd::Component {};

void BM_FindObjectOfType(benchmark::State& state) {
  sd::World world;
  for (int i = 0; i < state.range(0); ++i) world.createObject("Prop").addComponent<Spinner>();
  world.createObject("Lookout").addComponent<Lookout>();
  world.step(1.0f / 60);
  for (auto _ : state) benchmark::DoNotOptimize(world.findObjectOfType<Lookout>());
}
BENCHMARK(BM_FindObjectOfType)->Arg(1000)->Arg(10000);

}  // namespace
