// Sound: the audio service's frame with N placed, looping voices (each frame it works out every
// voice's gain and pan from the source's and the listener's placements), and the device mixer
// filling one 1024-frame buffer (about 23 ms) with N voices at their gains and pans.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/window/sdl_audio_backend.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace sd;

constexpr float kDt = 1.0f / 60;

void BM_PlacedVoicesFrame(benchmark::State& state) {
  World world;
  Audio& audio = world.addSystem<Audio>(world);
  world.content().addDocument("audio/clips.json", Json::parse(R"({"engine": 2.0})"));
  GameObject& ears = world.createObject("Camera");
  ears.addComponent<AudioListener>();
  const int voices = static_cast<int>(state.range(0));
  std::vector<GameObject*> cars;
  for (int i = 0; i < voices; ++i) {
    GameObject& car = world.createObject("Car");
    car.transform().setPosition(
        {static_cast<float>(i % 8) * 12 - 48, 0, static_cast<float>(i / 8) * 12 - 48});
    auto& s = car.addComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AudioClip{"engine"};
    s.loop = true;
    s.spatialBlend = 1;
    s.minDistance = 4;
    s.maxDistance = 40;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.play();
    cars.push_back(&car);
  }
  world.step(kDt);
  float t = 0;
  for (auto _ : state) {
    t += kDt;
    ears.transform().setPosition({t, 1.7f, 0});  // the listener and every car move each frame
    for (GameObject* c : cars) c->transform().translate({0, 0, 0.2f}, Space::World);
    audio.frameUpdate(kDt);
  }
  state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_PlacedVoicesFrame)->Arg(8)->Arg(32)->Arg(64);

void BM_MixPlacedVoices(benchmark::State& state) {
  SdlAudioBackend mixer("no-such-folder");  // the synthesiser makes the engine's loop
  const AudioClipInfo engine{"engine", 2.0f, ""};
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    const auto id = static_cast<VoiceId>(i + 1);
    mixer.startVoice(VoiceStart{id, &engine, nullptr, 0.05f + 0.01f * static_cast<float>(i % 10), true});
    mixer.setVoicePan(id, static_cast<float>(i % 5) * 0.5f - 1);
    mixer.setVoicePitch(id, 0.8f + 0.02f * static_cast<float>(i % 20));
  }
  std::vector<float> out(2048);
  for (auto _ : state) {
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * voices * 1024);
}
BENCHMARK(BM_MixPlacedVoices)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
