// The fight workload of the benchmark (bench/fight_scene.hpp) with 200 fighters: shots land
// every frame, and a steady fight frame allocates nothing.
#include <gtest/gtest.h>

#include "../bench/fight_scene.hpp"
#include "support/allocation_counter.hpp"

namespace sd::test {
namespace {

TEST(FightWorkload, TwoHundredFightersExchangeShotsWithoutAllocatingInASteadyFrame) {
  World world;
  fight::Scene scene(world, 200);
  scene.step(240);  // warm-up: every pool and list has grown to what the fight needs
  const int64_t before = scene.damageTaken();
  const size_t allocations = allocationCount();
  scene.step(120);
  const size_t used = allocationCount() - allocations;
  EXPECT_GT(scene.damageTaken(), before) << "shots kept landing";
  EXPECT_EQ(used, 0u) << "allocations in 120 steady fight frames";
}

}  // namespace
}  // namespace sd::test
