// A car's engine note wired as the city wires it: the controller plays its engineSound while
// the engine runs, EngineSound lifts the pitch with the speed, and the sound is placed at the
// car, so the camera riding behind it hears it in full and a player walking away from the
// parked car hears it fade out.
#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/engine_sound.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/car/car_fixture.hpp"
#include "platform/core/content_library.hpp"

namespace sd::test {
namespace {

struct EngineNote : CarWorld {
  EngineNote() : audio(world.addSystem<Audio>(world)), heard(*audio.recording()) {
    world.content().addDocument("audio/clips.json", Json::parse(R"({"engine": 2.0})"));
    road();
    car = &CarWorld::car("Car", {0, 0, 0});
    car->setEnabled(false);  // set up first, as a scene file's fields are, then switched on
    engine = &car->gameObject().addComponent<AudioSource>();
    engine->clip = AudioClip{"engine"};
    engine->loop = true;
    engine->playOnAwake = false;
    engine->volume = 0.7f;
    engine->spatialBlend = 1;
    engine->minDistance = 8;
    engine->maxDistance = 45;
    engine->rolloffMode = AudioRolloffMode::Linear;
    car->gameObject().addComponent<EngineSound>();
    car->engineSound = engine;
    driverCamera.transform().setParent(&car->transform());
    driverCamera.transform().setLocalPosition({0, 3, -7});
    driverCamera.addComponent<AudioListener>();
    walkerCamera.setActive(false);
    walkerCamera.addComponent<AudioListener>();
    car->setEnabled(true);
    step(30);  // settled on its springs
  }
  // The engine's voice now; fails the test when it is not sounding.
  const HeadlessAudioBackend::Voice& voice() const {
    static const HeadlessAudioBackend::Voice none;
    for (const HeadlessAudioBackend::Voice& v : heard.voices())
      if (heard.plays()[v.play].clip == "engine") return v;
    ADD_FAILURE() << "the engine does not sound";
    return none;
  }
  bool sounding() const { return heard.voiceCount() > 0; }

  Audio& audio;
  const HeadlessAudioBackend& heard;
  CarController* car = nullptr;
  AudioSource* engine = nullptr;
  GameObject& driverCamera = world.createObject("DriverCamera");
  GameObject& walkerCamera = world.createObject("WalkerCamera");
};

TEST(EngineNoteTest, TheEngineSoundsWhileItRunsAndRisesWithTheSpeed) {
  EngineNote n;
  ASSERT_EQ(n.heard.plays().size(), 1u) << "the running engine starts its note with the controller";
  EXPECT_TRUE(n.heard.plays()[0].loop);
  EXPECT_NEAR(n.voice().gain, 0.7f, 1e-3f) << "the camera 7.6 m behind hears it in full";
  EXPECT_NEAR(n.voice().pitch, 0.8f, 0.02f) << "idling";

  n.car->throttleInput = 1;
  float pitch = n.voice().pitch;
  for (int second = 1; second <= 5; ++second) {
    n.step(60);
    EXPECT_GT(n.voice().pitch, pitch + 0.05f) << "second " << second << " of full throttle";
    pitch = n.voice().pitch;
  }
  EXPECT_GT(n.car->speedKmh, 50);
  EXPECT_NEAR(n.voice().gain, 0.7f, 1e-3f) << "the camera rides with the car";
  EXPECT_NEAR(n.voice().pan, 0, 1e-3f) << "straight ahead of it";

  n.car->setEngineRunning(false);
  EXPECT_FALSE(n.sounding()) << "engine off";
  n.car->setEngineRunning(true);
  EXPECT_TRUE(n.sounding());
  n.car->StopEngineSound();
  EXPECT_FALSE(n.sounding());
}

TEST(EngineNoteTest, AParkedCarFadesAsThePlayerWalksAwayFromIt) {
  EngineNote n;
  // Getting out: the engine stops, the walking camera takes over beside the car (on its left,
  // looking the car's way), and the engine runs again, parked.
  n.car->setEngineRunning(false);
  n.driverCamera.setActive(false);
  n.walkerCamera.transform().setPosition({-3, 1.7f, 0});
  n.walkerCamera.setActive(true);
  n.car->setEngineRunning(true);
  n.step();
  EXPECT_NEAR(n.voice().gain, 0.7f, 1e-3f) << "beside the car";
  EXPECT_GT(n.voice().pan, 0.8f) << "the car stands on the player's right";

  // Walking off to the left at 6 m/s for 10 s.
  float last = n.voice().gain;
  for (int f = 1; f <= 600; ++f) {
    n.walkerCamera.transform().translate({-0.1f, 0, 0}, Space::World);
    n.step();
    EXPECT_LE(n.voice().gain, last) << "frame " << f;
    last = n.voice().gain;
    if (f == 300) {
      EXPECT_NEAR(n.voice().gain, 0.7f * (1 - (33 - 8) / 37.0f), 0.01f) << "33 m away";
    }
  }
  EXPECT_EQ(n.voice().gain, 0) << "63 m away the parked car is out of earshot";
  EXPECT_TRUE(n.engine->isPlaying()) << "yet its engine still runs";

  n.walkerCamera.transform().setPosition({-3, 1.7f, 0});
  n.step();
  EXPECT_NEAR(n.voice().gain, 0.7f, 1e-3f) << "back beside it";
}

}  // namespace
}  // namespace sd::test
