// Cost of one frame of the animation service: state-machine animators with their parameters
// changing, and legacy clip animations cross-fading, as a crowded street scene drives them.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sprint has no transition to Idle: an animator whose run flag drops while sprinting must first
// fall back to Run through a speed below 5. The "*" transition reaches Hurt from other states, and
// exitTime 1 holds it for one pass of its 0.5 s clip. The second layer has a single state and no
// transitions, so it adds steady playback cost.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "run", "type": "bool"}, {"name": "hurt", "type": "trigger"},
                 {"name": "speed", "type": "float"}],
  "clips": [{"name": "idle", "length": 2, "loop": true}, {"name": "run", "length": 0.8, "loop": true},
            {"name": "sprint", "length": 0.6, "loop": true}, {"name": "hurt", "length": 0.5},
            {"name": "pose", "length": 1, "loop": true}],
  "layers": [
    {"states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"},
                {"name": "Sprint", "clip": "sprint"}, {"name": "Hurt", "clip": "hurt"}],
     "transitions": [
       {"from": "*", "to": "Hurt", "conditions": [{"parameter": "hurt", "mode": "if"}], "duration": 0.1},
       {"from": "Hurt", "to": "Idle", "exitTime": 1, "duration": 0.2},
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "if"}], "duration": 0.15},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "ifNot"}], "duration": 0.15},
       {"from": "Run", "to": "Sprint", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 5}]},
       {"from": "Sprint", "to": "Run", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 5}]}]},
    {"states": [{"name": "Pose", "clip": "pose"}]}]})";

// Setup runs before the state loop and so stays out of the timing. The raw pointers stay usable
// because the world outlives them and no object is destroyed during the run.
void BM_AnimatorFrame(benchmark::State& state) {
  sd::World world;
  auto& service = world.addSystem<sd::AnimationSystem>(world);
  world.content().addDocument("animators/walker.json", nlohmann::json::parse(kWalker));
  std::vector<sd::Animator*> animators;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto& a = world.createObject("Walker").addComponent<sd::Animator>();
    a.setController("walker");
    animators.push_back(&a);
  }
  // These names must match the parameters declared in kWalker.
  static constexpr sd::AnimatorId kRun{"run"}, kHurt{"hurt"}, kSpeed{"speed"};
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      sd::Animator& a = *animators[i];
      // Adding i puts the animators out of phase, so their transitions spread over the frames.
      // Each one runs for 60 frames of every 90: 1 s on, 0.5 s off.
      a.setBool(kRun, (frame + i) % 90 < 60);
      // Speed climbs from 0 to 9 every 10 frames, crossing the threshold of 5 both ways.
      a.setFloat(kSpeed, static_cast<float>((frame + i) % 10));
      // One hit per animator every 240 frames (4 s); with 1000 animators that is 4 or 5 hits in
      // each frame.
      if ((frame + i) % 240 == 0) a.setTrigger(kHurt);
    }
    // Calling the service directly keeps the rest of a world step out of the figure.
    service.frameUpdate(kFrame);
    benchmark::DoNotOptimize(animators.front()->currentState().normalizedTime);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

void BM_LegacyAnimationFrame(benchmark::State& state) {
  sd::World world;
  auto& service = world.addSystem<sd::AnimationSystem>(world);
  std::vector<sd::Animation*> models;
  const char* locomotion[] = {"idle", "run", "left", "right", "back", "jump"};
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto& a = world.createObject("Model").addComponent<sd::Animation>();
    for (const char* name : locomotion) a.addClip({name, 1, true});
    a.addClip({"punch", 0.4f, false});
    // The state is looked up by clip name, so this has to follow addClip.
    a.state("punch")->layer = 15;
    models.push_back(&a);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < models.size(); ++i) {
      // The clip changes every 30 frames: at frame 1, model 29 gives 30 / 30 = 1, "run". The 0.3 s
      // fade spans 18 frames, and the call repeats every frame even when the clip is unchanged.
      models[i]->crossFade(locomotion[((frame + i) / 30) % 6], 0.3f);
      // A punch lasts 24 frames, so it can end before the next one 50 frames later.
      if ((frame + i) % 50 == 0) models[i]->playQueued("punch", sd::QueueMode::PlayNow);
    }
    service.frameUpdate(kFrame);
    benchmark::DoNotOptimize(models.front()->isPlaying("punch"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LegacyAnimationFrame)->Arg(100)->Arg(1000);

}  // namespace
