// The cost of the shipped city level ("MainScene") as the game runs it headless: loading the
// scene with every engine service, and one frame of the first story level in play (the
// opening cut-scene over, the information box confirmed). STARDOM_CONTENT names another content
// folder, so that two builds can be compared on the same scenes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"

namespace {

constexpr float kDt = 1.0f / 60;

const char* contentDir() {
  const char* dir = std::getenv("STARDOM_CONTENT");
  return dir ? dir : SD_CONTENT_DIR;
}

struct CityRun {
  sd::log::Capture quiet;  // the load's information lines (navigation mesh, sound), once per load
  std::unique_ptr<sd::Preferences> prefs = sd::Preferences::inMemory();
  std::unique_ptr<sd::World> world;

  CityRun() {
    prefs->setInt("Quest", 0);
    prefs->setInt("Tutorial", 0);
    world = std::make_unique<sd::World>(sd::WorldConfig{contentDir(), 1, prefs.get()});
    sd::installServices(*world);
    world->scenes().loadNow("MainScene");
  }
};

void BM_LoadCityScene(benchmark::State& state) {
  for (auto _ : state) {
    CityRun run;
    benchmark::DoNotOptimize(run.world.get());
  }
}
BENCHMARK(BM_LoadCityScene)->Unit(benchmark::kMillisecond);

void BM_CityLevelFrame(benchmark::State& state) {
  CityRun run;
  sd::World& world = *run.world;
  // The first level's cut-scene runs four seconds before the information box asks to start.
  for (int frame = 0; frame < 300; ++frame) world.step(kDt);
  sd::InputEvent ok;
  ok.kind = sd::InputEvent::Kind::Click;
  ok.name = "DialogCanvas/InfoBox/OkButton";
  world.input().queue(ok);
  for (int frame = 0; frame < 60; ++frame) world.step(kDt);
  for (auto _ : state) world.step(kDt);
  state.counters["timeScale"] = world.time().timeScale;  // 1: the level was in play
  state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_CityLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
