// A chase that has settled allocates nothing: the brains' searches, their walks, the character
// controllers and the physics index that every move updates reuse what they hold.
#include <cmath>

#include "enemy_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace sd::test {
namespace {

// A few enemies make a small level of the index, sorted again after each change; a hundred
// make a large one, where entries move between cells in place.
class SteadyChase : public testing::TestWithParam<int> {};

TEST_P(SteadyChase, FramesOfEnemiesChasingThePlayerAllocateNothing) {
  const int n = GetParam();
  EnemyWorld w;
  CharacterStatus& hero = w.player({20, 1, 0});
  // Enemies in rings around the player's start, all within detection range; a reach too short
  // to attack keeps every brain walking after the player instead of striking.
  std::vector<AIsetC*> brains;
  for (int i = 0; i < n; ++i) {
    const float a = 2.399963f * static_cast<float>(i);  // golden angle: an even spread
    const float r = 4.0f + 8.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(n));
    AIsetC& brain = w.enemy<AIsetC>({20 + r * std::cos(a), 1, r * std::sin(a)});
    brain.approachDistance = 0.1f;
    brains.push_back(&brain);
  }
  // The player walks a circle of radius 20 slower than the enemies, so they close in and follow,
  // crossing the index's cells all the while.
  int frame = 0;
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      const float a = 3.0f * kDt * static_cast<float>(frame) / 20.0f;
      hero.transform().setPosition({20 * std::cos(a), 1, 20 * std::sin(a)});
      w.step();
    }
  };
  walk(100);
  ASSERT_GT(allocationCount(), 0u) << "the counter counts";
  for (AIsetC* b : brains) ASSERT_EQ(b->followState, AIState::Moving) << "every brain chases";

  const Vec3 before = brains.front()->transform().position();
  const size_t allocations = allocationCount();
  walk(200);
  EXPECT_EQ(allocationCount() - allocations, 0u);
  EXPECT_GT((brains.front()->transform().position() - before).length(), 2.0f) << "the chase went on";
  for (AIsetC* b : brains) EXPECT_EQ(b->followState, AIState::Moving);
}

INSTANTIATE_TEST_SUITE_P(Enemies, SteadyChase, testing::Values(40, 100));

}  // namespace
}  // namespace sd::test
