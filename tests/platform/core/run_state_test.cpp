/*
 * Checks that a world's run() store keeps one value per type and per world: writes through
 * get<T>() are read back by later calls, while other worlds still see the member initialisers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.hpp"

namespace sd {
namespace {

struct CounterRun {
  int failures = 0;
  std::string chosen = "first";
};
struct FlagRun {
  bool driving = false;
};

TEST(RunState, WorldsKeepTheirOwnValuesAndANewWorldStartsAtTheInitialisers) {
  World a, b;
  a.run().get<CounterRun>().failures = 3;
  a.run().get<FlagRun>().driving = true;
  b.run().get<CounterRun>().chosen = "second";

  EXPECT_EQ(a.run().get<CounterRun>().failures, 3);
  EXPECT_EQ(a.run().get<CounterRun>().chosen, "first");
  EXPECT_EQ(b.run().get<CounterRun>().failures, 0);
  EXPECT_EQ(b.run().get<CounterRun>().chosen, "second");
  EXPECT_FALSE(b.run().get<FlagRun>().driving) << "a type first used in one world is fresh in the other";

  // Created after the other two were written to, so state shared between worlds would show here as
  // 3 and true.
  World fresh;
  EXPECT_EQ(fresh.run().get<CounterRun>().failures, 0);
  EXPECT_FALSE(fresh.run().get<FlagRun>().driving);
}

}  // namespace
}  // namespace sd
