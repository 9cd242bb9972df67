// The city's fighters and the stunt bike are heard where they are: a thug's cry when it is hit
// (its brain's own flinch), its punch, and the bike's engine are placed at their objects, so
// from a listener beside them they sound in full, across the street about half, and a block
// away not at all; the gain falls with every step away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/enemy_brain.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/core/world.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.05f;

class PlacedVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, kDt);
    heard_ = world_.system<Audio>()->recording();
    ASSERT_NE(heard_, nullptr);
    // Made after the city's load (which clears the scene it replaces) and enabled last: the
    // scene's cameras' listeners are passed over while it is on.
    ears_ = &world_.createObject("Ears");
    ears_->addComponent<AudioListener>();
  }
  // The gain, as heard from `metres` east of the source, of the sound `start` begins on the
  // source of `path` (started anew for every distance); -1 when nothing sounds.
  std::vector<float> gains(const std::string& path, const std::string& clip, const std::vector<float>& metres,
                           const std::function<void(GameObject&)>& start) {
    std::vector<float> out;
    GameObject* o = world_.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return out;
    for (const float m : metres) {
      start(*o);
      ears_->transform().setPosition(o->transform().position() + Vec3{m, 0, 0});
      world_.step(kDt);
      // Moving sources (the circling bike) are heard from where they are now.
      ears_->transform().setPosition(o->transform().position() + Vec3{m, 0, 0});
      world_.step(kDt);
      float gain = -1;
      for (const HeadlessAudioBackend::Voice& v : heard_->voices())
        if (heard_->plays()[v.play].clip == clip && heard_->plays()[v.play].source == path) gain = v.gain;
      out.push_back(gain);
    }
    return out;
  }
  static void expectFalling(const std::vector<float>& g, const std::vector<float>& metres) {
    ASSERT_EQ(g.size(), metres.size());
    for (size_t i = 0; i < g.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << metres[i] << " m");
      EXPECT_GE(g[i], 0) << "it sounds";
      if (i > 0 && g[i - 1] > 0) EXPECT_LT(g[i], g[i - 1]) << "quieter than at " << metres[i - 1] << " m";
    }
    EXPECT_GT(g.front(), 0.6f) << "in full beside it";
    EXPECT_EQ(g.back(), 0) << "silent a block away";
  }

  World world_;
  const HeadlessAudioBackend* heard_ = nullptr;
  GameObject* ears_ = nullptr;
};

TEST_F(PlacedVoices, AThugsCryWhenHitFallsWithDistance) {
  const std::string thug = "EnemyGroups/EnemiesLevel1/Thug";
  GameObject* o = world_.findByPath(thug);
  ASSERT_NE(o, nullptr);
  o->transform().parent()->gameObject().setActive(true);  // its level's group, as the quest does
  world_.step(kDt);
  auto* brain = o->getComponent<EnemyBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->attackVoice.name, "punch") << "it strikes with a voice";
  EXPECT_EQ(brain->hurtVoice.name, "hit");
  const std::vector<float> metres = {2, 10, 20, 30, 60};
  const std::vector<float> g = gains(thug, "hit", metres, [](GameObject& e) {
    e.sendMessage("Flinch", Vec3{0, 0, 1});
  });
  expectFalling(g, metres);
  ASSERT_EQ(g.size(), metres.size());
  EXPECT_NEAR(g[2], g[0] / 2, 0.15f) << "about half across a street";
}

TEST_F(PlacedVoices, TheStuntBikesEngineFallsWithDistance) {
  const std::string bike = "BikeLoop/BikeRider";
  const std::vector<float> metres = {3, 20, 40, 60, 90};
  // As the bike intro does: the rider shown and its engine switched on.
  const std::vector<float> g = gains(bike, "engine", metres, [](GameObject& rider) {
    if (rider.activeSelf()) return;
    rider.setActive(true);
    if (auto* engine = rider.getComponent<AudioSource>()) engine->setEnabled(true);
  });
  expectFalling(g, metres);
}

}  // namespace
}  // namespace sd
