/*
 * Sends events through the analytics system and reads its log file back to see what reached the
 * disk. Events are kept in memory as they are logged and written as one JSON object per line: in
 * the next frame's service phase, sooner when a burst fills the buffer, or when the world is
 * destroyed. Each test works in its own folder and removes it at the end.
 */
#include "platform/analytics/event_analytics.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A fresh data folder per test.
std::filesystem::path dataFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep runs in parallel apart. The folder is only cleared here, not
  // created, so writeToFolder is also tested on a path that does not exist yet.
  auto dir = std::filesystem::temp_directory_path() /
             ("sd-analytics-" + std::to_string(::getpid()) + "-" + test->name());
  std::filesystem::remove_all(dir);
  return dir;
}

// A file that cannot be opened gives an empty text, so a check that something is not yet written
// also holds before the file exists.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Analytics, LinesCarryTheFrameAndReadBackAsSent) {
  const auto dir = dataFolder();
  const auto file = dir / EventAnalytics::kFileName;
  {
    World world;
    auto& analytics = world.addSystem<EventAnalytics>(world.time());
    ASSERT_TRUE(analytics.writeToFolder(dir));
    for (int i = 0; i < 3; ++i) world.step(kDt);
    analytics.logEvent("Story_Mode_Level", "Start", 3);
    analytics.logEvent("start level3");
    world.time().timeScale = 0;  // the pause menu holds game time, not the log's clock
    for (int i = 0; i < 2; ++i) world.step(kDt);
    // The quotes, line break and backslash must be escaped, or this event would break its line and
    // be lost on reading.
    analytics.logEvent("Button_Pressed", "buttonName", "Pause \"II\"\n\\");
    analytics.logEvent("Level3selected", "", -7);
    EXPECT_EQ(analytics.events().size(), 4u);
    EXPECT_EQ(fileText(file).find("Button_Pressed"), std::string::npos) << "lines wait for the service phase";
    world.step(kDt);
    EXPECT_NE(fileText(file).find("Button_Pressed"), std::string::npos)
        << "written by the end of the next frame";

    const std::vector<AnalyticsEvent> back = readAnalyticsLog(file);
    ASSERT_EQ(back.size(), 4u);
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].frame, analytics.events()[i].frame);
      // Half a millisecond leaves room for times rounded to three decimals: 5/60 s is 0.08333,
      // written as 0.083.
      EXPECT_NEAR(back[i].time, analytics.events()[i].time, 5e-4);
      EXPECT_EQ(back[i].name, analytics.events()[i].name);
      EXPECT_EQ(back[i].param, analytics.events()[i].param);
      EXPECT_EQ(back[i].value, analytics.events()[i].value);
    }
    EXPECT_EQ(back[0].frame, 3u);
    EXPECT_EQ(back[0].value, AnalyticsValue(3));
    EXPECT_EQ(back[1].value, AnalyticsValue()) << "an event without a parameter has none";
    EXPECT_EQ(back[2].frame, 5u);
    EXPECT_NEAR(back[2].time, 5 * kDt, 5e-4);
    EXPECT_EQ(back[2].value, AnalyticsValue("Pause \"II\"\n\\"));
  }
  std::filesystem::remove_all(dir);
}

TEST(Analytics, NothingIsLostAtExitAndLaterRunsAppend) {
  const auto dir = dataFolder();
  for (int run = 0; run < 2; ++run) {
    // The world ends with each pass of the loop, and its destruction has to write the event still
    // waiting. The second pass opens the same file and must add to it.
    World world;
    auto& analytics = world.addSystem<EventAnalytics>(world.time());
    ASSERT_TRUE(analytics.writeToFolder(dir));
    world.step(kDt);
    analytics.logEvent(run == 0 ? "playmainmenu" : "exitscreen");
  }  // no frame ran after the events
  const auto back = readAnalyticsLog(dir / EventAnalytics::kFileName);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "playmainmenu");
  EXPECT_EQ(back[1].name, "exitscreen");
  std::filesystem::remove_all(dir);
}

TEST(Analytics, ABurstIsWrittenBeforeTheFrameEnds) {
  const auto dir = dataFolder();
  World world;
  auto& analytics = world.addSystem<EventAnalytics>(world.time());
  ASSERT_TRUE(analytics.writeToFolder(dir));
  const std::string name(100, 'x');
  // No frame runs here, so only the size limit can cause a write. Half the limit is asked for
  // because the last lines may still be in memory.
  for (size_t bytes = 0; bytes < EventAnalytics::kFlushBytes; bytes += name.size()) analytics.logEvent(name);
  EXPECT_GE(std::filesystem::file_size(dir / EventAnalytics::kFileName), EventAnalytics::kFlushBytes / 2);
  std::filesystem::remove_all(dir);
}

TEST(Analytics, AnUnwritableFolderLogsOnceAndKeepsEventsInMemory) {
  log::Capture capture;
  World world;
  auto& analytics = world.addSystem<EventAnalytics>(world.time());
  // Nobody, not even root, can create a folder in /proc, so this fails for every user.
  EXPECT_FALSE(analytics.writeToFolder("/proc/sd-analytics-cannot-exist"));
  analytics.logEvent("Reset");
  world.step(kDt);
  EXPECT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Analytics, ReadingSkipsLinesThatAreNotEvents) {
  const auto dir = dataFolder();
  std::filesystem::create_directories(dir);
  const auto file = dir / "analytics.jsonl";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The second line is cut short and the third has a fractional value, which no event can
  // carry; the first and last are good.
  std::ofstream(file)
      << R"({"frame": 1, "time": 0.017, "name": "Reset"})" << '\n'
      << R"({"frame": 2, "time": 0.03)" << '\n'
      << R"({"frame": 3, "time": 0.05, "name": "x", "param": "p", "value": 1.5})" << '\n'
      << R"({"frame": 4, "time": 0.067, "name": "Story_Mode_Level", "param": "Home", "value": 2})" << '\n';
  log::Capture capture;
  const auto back = readAnalyticsLog(file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "Reset");
  EXPECT_EQ(back[1].value, AnalyticsValue(2));
  EXPECT_EQ(capture.lines().size(), 2u);
  // The log names the number of each skipped line between colons.
  EXPECT_TRUE(capture.contains(":2:"));
  EXPECT_TRUE(capture.contains(":3:"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sd
