// Footfalls of a character walked by its motor: one per step length along the ground, faster
// at a run, none while it stands, jumps or is carried by something else (its motor off), and a
// respawn's jump in placement is not a step.
#include <gtest/gtest.h>

#include "platform/actionkit/character_motor.hpp"
#include "platform/actionkit/footstep_sound.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace sd::test {
namespace {

constexpr float kDt = 1.0f / 50.0f;

struct Walker {
  Walker() {
    world.addSystem<Physics>(world);
    world.content().addDocument("audio/clips.json", Json::parse(R"({"footstep": 0.25})"));
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {400, 1, 400};
    GameObject& hero = world.createObject("Hero");
    hero.transform().setPosition({0, 1.02f, 0});
    hero.addComponent<CharacterController>();
    motor = &hero.addComponent<CharacterMotor>();
    auto& voice = hero.addComponent<AudioSource>();
    voice.playOnAwake = false;
    steps = &hero.addComponent<FootstepSound>();
    steps->clip = AudioClip{"footstep"};
    step(10);  // settle on the floor
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // Footfalls heard so far.
  size_t footfalls() const {
    size_t n = 0;
    for (const AudioPlayRecord& r : audio.recording()->plays()) n += r.clip == "footstep" && r.oneShot;
    return n;
  }

  World world;
  Audio& audio = world.addSystem<Audio>(world);
  CharacterMotor* motor = nullptr;
  FootstepSound* steps = nullptr;
};

TEST(FootstepSound, OneFootfallPerStepAlongTheGround) {
  struct Case {
    float speed;
    size_t footfalls;  // in 4 s, the first accelerating
    const char* what;
  };
  const Case cases[] = {{0, 0, "standing"}, {2, 9, "a walk"}, {6, 29, "a run"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Walker w;
    w.motor->movement.maxForwardSpeed = c.speed;
    w.motor->inputMoveDirection = {0, 0, c.speed > 0 ? 1.0f : 0.0f};
    w.step(200);
    const float walked = w.motor->transform().position().z;
    EXPECT_EQ(w.footfalls(), static_cast<size_t>(walked / 0.8f)) << walked << " m";
    EXPECT_NEAR(static_cast<float>(w.footfalls()), static_cast<float>(c.footfalls), 1);
  }
}

TEST(FootstepSound, NoFootfallsInTheAirOrWhileSomethingElseCarriesTheCharacter) {
  Walker w;
  w.motor->inputMoveDirection = {0, 0, 1};
  w.step(50);
  const size_t walking = w.footfalls();
  EXPECT_GT(walking, 0u);

  // A jump: up and down again, about 0.7 s in the air at 6 m/s.
  w.motor->inputJump = true;
  w.step(2);
  size_t inAir = w.footfalls();
  int airborne = 0;
  while (!w.motor->grounded && airborne < 200) {
    w.step();
    ++airborne;
  }
  EXPECT_GT(airborne, 20);
  EXPECT_LE(w.footfalls(), inAir + 1) << "at most the step begun on the ground";
  w.motor->inputJump = false;

  // Flight or a cut-scene: the motor is off and the character is moved by hand.
  w.motor->setEnabled(false);
  inAir = w.footfalls();
  for (int i = 0; i < 50; ++i) {
    w.motor->transform().translate({0, 0, 0.1f}, Space::World);
    w.step();
  }
  EXPECT_EQ(w.footfalls(), inAir);

  // A respawn puts the character far away: not a step.
  w.motor->setEnabled(true);
  w.motor->inputMoveDirection = {};
  w.step(50);
  const size_t before = w.footfalls();
  w.motor->transform().setPosition({100, 1.02f, 100});
  w.step(5);
  EXPECT_EQ(w.footfalls(), before);
}

}  // namespace
}  // namespace sd::test
