/*
 * Checks generated sounds as plain sample buffers and, separately, an engine sound component on a
 * moving object in a stepped world. The first tests call synthesize with a kind and a length in
 * seconds and look at repeatability, peak, length and end samples, with no world involved. The
 * last one moves a car by hand between fixed steps and reads the pitch left on the AudioSource
 * beside the component.
 */
#include "platform/audio/audio_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/engine_sound.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// An empty buffer gives 0, so a sound without samples fails the audibility check below.
float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(AudioSynth, EveryKindIsHeardTheSameEveryTimeWithinFullScale) {
  const std::pair<const char*, SynthKind> names[] = {{"footstep", SynthKind::Footstep},
                                                     {"punch", SynthKind::Punch},
                                                     {"hit", SynthKind::Hit},
                                                     {"gunShot", SynthKind::Shot},
                                                     {"explosion", SynthKind::Explosion},
                                                     {"engine", SynthKind::Engine},
                                                     {"click", SynthKind::Click},
                                                     {"coin", SynthKind::Coin},
                                                     {"success", SynthKind::Success},
                                                     {"failure", SynthKind::Failure},
                                                     {"menuTune", SynthKind::Tune},
                                                     {"cityAmbience", SynthKind::Ambience},
                                                     {"carExplosion", SynthKind::Explosion},
                                                     {"nothing", SynthKind::None}};
  for (const auto& [name, kind] : names) {
    EXPECT_EQ(synthKindFor(name), kind) << name;
    if (kind == SynthKind::None) continue;
    const std::vector<float> a = synthesize(kind, 1.0f), b = synthesize(kind, 1.0f);
    // The comparison is exact, sample for sample, so noise in a sound has to come from a sequence
    // that restarts the same way on each call.
    EXPECT_EQ(a, b) << name;
    EXPECT_GT(peak(a), 0.05f) << name << " is heard";
    EXPECT_LE(peak(a), 0.9f) << name;
    EXPECT_GT(a.size(), static_cast<size_t>(kSynthRate * 0.9f));
  }
}

TEST(AudioSynth, LoopsJoinAndShortSoundsEndInSilence) {
  const std::vector<float> engine = synthesize(SynthKind::Engine, 2.0f);
  // When the buffer repeats, its last sample is followed by its first, so the gap between the two
  // is the jump heard at the seam.
  EXPECT_LT(std::fabs(engine.front() - engine.back()), 0.1f) << "the loop's seam does not click";
  const std::vector<float> punch = synthesize(SynthKind::Punch, 0.35f);
  EXPECT_LT(std::fabs(punch.back()), 1e-3f);
}

}  // namespace
}  // namespace sd

namespace sd {
namespace {

TEST(EngineSound, ThePitchRisesWithTheSpeedAndSettlesAtIdle) {
  World world;
  world.addSystem<Audio>(world);
  GameObject& car = world.createObject("Car");
  AudioSource& source = car.addComponent<AudioSource>();
  source.playOnAwake = false;
  EngineSound& engine = car.addComponent<EngineSound>();
  const float dt = 1.0f / 60;
  world.step(dt);
  EXPECT_NEAR(source.pitch, engine.idlePitch, 1e-4f) << "standing still it idles";
  for (int i = 1; i <= 60; ++i) {  // 20 m/s along the street
    // Each step moves the car 20/60 = 0.333 m. Nothing but the position changes, so the speed has
    // to come from the distance moved per step.
    car.transform().setPosition({0, 0, 20.0f * dt * static_cast<float>(i)});
    world.step(dt);
  }
  EXPECT_NEAR(engine.speed(), 20, 1);
  EXPECT_NEAR(source.pitch, engine.idlePitch + engine.pitchPerSpeed * 20, 0.05f);
  for (int i = 0; i < 60; ++i) world.step(dt);
  EXPECT_NEAR(source.pitch, engine.idlePitch, 0.01f) << "stopped, it falls back";
  car.transform().setPosition({0, 0, 1e4f});  // a teleport is not a speed of a hundred kilometres
  world.step(dt);
  // The jump from z = 20 to 10000 in one sixtieth of a second would read as about 600 km/s; only
  // the upper bound of the pitch is checked.
  EXPECT_LE(source.pitch, engine.maxPitch);
}

}  // namespace
}  // namespace sd
