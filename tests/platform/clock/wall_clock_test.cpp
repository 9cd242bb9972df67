/*
 * Checks how local date and time values are written and read as text, and how the world's clock
 * moves. The text tests compare whole moments built by one helper, in both directions for the
 * short date form, and expect malformed input to give no value. The clock tests cover two kinds:
 * one added to a world with a start moment, which follows that world's steps and can be advanced,
 * and one that follows the host and refuses to jump.
 */
#include "platform/clock/wall_clock.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

LocalSeconds at(int y, int mo, int d, int h, int mi, int s) { return toLocalSeconds({y, mo, d, h, mi, s}); }

TEST(DateTimeText, WritesAndReadsTheShortDateAndLongTimeForm) {
  struct Case {
    LocalSeconds moment;
    const char* text;
  };
  // The cases sit where a 12-hour clock is easy to get wrong: hour 0 is written as 12 AM, hour 12
  // stays 12 PM, and 17 becomes 5 PM.
  const Case cases[] = {{at(2024, 12, 18, 17, 7, 31), "12/18/2024 5:07:31 PM"},
                        {at(2024, 1, 2, 0, 0, 5), "1/2/2024 12:00:05 AM"},
                        {at(2024, 2, 29, 12, 30, 0), "2/29/2024 12:30:00 PM"},
                        {at(1999, 12, 31, 23, 59, 59), "12/31/1999 11:59:59 PM"}};
  for (const Case& c : cases) {
    EXPECT_EQ(formatDateTime(c.moment), c.text);
    EXPECT_EQ(parseDateTime(c.text), c.moment) << c.text;
  }
}

TEST(DateTimeText, AnotherCultureOrADamagedTextDoesNotRead) {
  for (const char* text : {"", "18.12.2024 17:07:31", "2024-12-18 17:07:31", "12/18/2024 5:07:31",
                           "13/18/2024 5:07:31 PM", "2/30/2024 5:07:31 PM", "12/18/2024 0:07:31 PM",
                           "12/18/2024 5:07:31 PMx", "12/18/2024 5:60:31 PM", "garbage"})
    EXPECT_FALSE(parseDateTime(text).has_value()) << text;
}

TEST(DateTimeText, IsoMomentsOfTheRunnerOption) {
  EXPECT_EQ(parseIsoDateTime("2024-12-18T17:07:31"), at(2024, 12, 18, 17, 7, 31));
  for (const char* text : {"2024-12-18", "2024-12-18T25:00:00", "2024-12-18T17:07:31Z", "x"})
    EXPECT_FALSE(parseIsoDateTime(text).has_value()) << text;
}

TEST(WallClock, ADrivenClockAdvancesWithUnscaledTimeAndJumpsOnRequest) {
  World world;
  const LocalSeconds start = at(2024, 12, 31, 23, 59, 0);
  auto& clock = world.addSystem<WallClock>(world.time(), start);
  world.time().timeScale = 0;  // a paused game still sees the day pass
  // 240 steps of 0.25 s make exactly 60 s, which carries 23:59:00 on New Year's Eve to midnight,
  // so the year and the day change as well.
  for (int i = 0; i < 240; ++i) world.step(0.25f);
  EXPECT_EQ(clock.now(), start + 60);
  EXPECT_EQ(toCivil(clock.now()).year, 2025);
  EXPECT_EQ(localDay(clock.now()), localDay(start) + 1);
  clock.advance(kSecondsPerDay);
  EXPECT_EQ(clock.now(), start + 60 + kSecondsPerDay);
  EXPECT_EQ(&WallClock::of(world), &clock);
}

TEST(WallClock, TheSystemClockIsNearTheHostsTimeAndIgnoresJumps) {
  World world;
  const WallClock& clock = WallClock::of(world);
  EXPECT_FALSE(clock.driven());
  EXPECT_GT(toCivil(clock.now()).year, 2020);
  log::Capture logged;
  WallClock system;
  const LocalSeconds before = system.now();
  system.advance(kSecondsPerDay);
  // Had the jump been applied, the difference would be a whole day; 5 seconds only allow for a
  // slow run.
  EXPECT_LT(system.now() - before, 5);
  EXPECT_TRUE(logged.contains("is ignored"));
}

}  // namespace
}  // namespace sd
