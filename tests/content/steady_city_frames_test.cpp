// Steady frames of the shipped city allocate nothing: story levels that have settled, on foot,
// at the wheel and among the thugs, and free roam among the traffic, in the ball and in flight.
// The input is the story's own scripts (tests/fixtures/...), played in this process frame by
// frame as the headless runner plays them, so the counter sees the game's every `new`. The
// stretches measured hold no event that creates or destroys an object (a zone entered, a death,
// a ragdoll, a scene load): those allocate when they happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/input_script.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "player/character_status.hpp"
#include "scripting/dogsactive.hpp"
#include "support/allocation_counter.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60;

struct Stretch {
  int quest;           // story position (10: free roam)
  const char* script;  // under tests/fixtures/
  int from, to;        // the frames measured, counted from 1 as the script counts them
  const char* what;
};
void PrintTo(const Stretch& s, std::ostream* os) { *os << s.what; }

// What shows the stretch was play and not a standstill: where the active player, the ball and
// the player's car stand, and the health of every fighter.
struct Glance {
  Vec3 player, ball, car;
  float health = 0;
  float movedSince(const Glance& b) const {
    return std::max({(player - b.player).length(), (ball - b.ball).length(), (car - b.car).length()});
  }
};

class SteadyCityFrames : public ::testing::TestWithParam<Stretch> {
 protected:
  Glance glance() {
    Glance g;
    if (auto* roots = world_.findObjectOfType<dogsactive>())
      if (GameObject* p = roots->getActivePlayer()) g.player = p->transform().position();
    if (GameObject* ball = world_.find("Transformations/Ball")) g.ball = ball->transform().position();
    if (GameObject* car = world_.findWithTag(tags::PlayerVehicle)) g.car = car->transform().position();
    for (const CharacterStatus* s : world_.findObjectsOfType<CharacterStatus>()) g.health += s->health;
    return g;
  }

  World world_;
};

TEST_P(SteadyCityFrames, AllocateNothing) {
  const Stretch& s = GetParam();
  std::optional<InputScript> script = InputScript::load(std::string("tests/fixtures/") + s.script);
  ASSERT_TRUE(script) << s.script;
  world_.prefs().setInt("Quest", s.quest);
  test::installTestServices(world_);
  ASSERT_NE(world_.scenes().loadNow("MainScene"), nullptr);
  auto play = [&](int from, int to) {
    for (int frame = from; frame <= to; ++frame) {
      script->feed(frame, world_.input());
      world_.step(script->frameTime(frame, kDt));
    }
  };
  play(1, s.from - 1);
  ASSERT_GT(test::allocationCount(), 0u) << "the counter counts";
  const Glance before = glance();
  const size_t allocations = test::allocationCount();
  play(s.from, s.to);
  EXPECT_EQ(test::allocationCount() - allocations, 0u) << "frames " << s.from << " to " << s.to;
  const Glance after = glance();
  EXPECT_EQ(world_.time().timeScale, 1.0f) << "in play";
  EXPECT_TRUE(after.movedSince(before) > 2.0f || after.health != before.health)
      << "the stretch was play: the player moved or someone was hurt";
}

INSTANTIATE_TEST_SUITE_P(
    City, SteadyCityFrames,
    ::testing::Values(
        Stretch{0, "scripting/level1_route.jsonl", 480, 660, "level 1: at the wheel"},
        Stretch{0, "scripting/level1_play.jsonl", 1320, 1540, "level 1: walking the street"},
        Stretch{0, "scripting/level1_play.jsonl", 1760, 2000, "level 1: past the thugs"},
        Stretch{4, "scripting/level5_hulk_fight.jsonl", 700, 900, "level 5: walking to the Hulk"},
        Stretch{8, "scripting/level9_route.jsonl", 700, 1200, "level 9: through the school"},
        Stretch{10, "vehicles/free_roam_ball.jsonl", 1000, 1360, "free roam: the ball in traffic"},
        Stretch{10, "vehicles/free_roam_ball.jsonl", 1900, 2160, "free roam: flying"}),
    [](const ::testing::TestParamInfo<Stretch>& info) { return "Stretch" + std::to_string(info.index); });

}  // namespace
}  // namespace sd
