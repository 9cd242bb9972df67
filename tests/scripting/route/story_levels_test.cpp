// Story levels played from the information box to the success screen by the real executable,
// headless, driven only by an input script (keys and clicks by path, as a player gives them):
// each ends with the level's start and success events sent, "Quest" and "SavedQuest" moved on
// to the next level and the 300 coins of a finished level paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

struct Level {
  int quest;           // story position; the level's number is one more
  const char* script;  // tests/fixtures/scripting/...
  int frames;
  const char* story;
};
void PrintTo(const Level& l, std::ostream* os) { *os << l.story; }

class StoryLevels : public test::StardomRunTest, public ::testing::WithParamInterface<Level> {};

TEST_P(StoryLevels, InputAlonePlaysTheLevelToItsSuccessScreenAndPaysForIt) {
  const Level& l = GetParam();
  SCOPED_TRACE(l.story);
  const std::string args = test::cityRunArgs(
      l.quest, l.frames, std::string("tests/fixtures/scripting/") + l.script, dir_ / "d.json", dir_ / "data");
  ASSERT_EQ(stardom(args), 0) << args << "\n" << stderrText();
  const nlohmann::json dump = test::readJson(dir_ / "d.json");

  const int number = l.quest + 1;
  EXPECT_EQ(dump["scenes"], nlohmann::json::array({"CrazyLevelScene"})) << "back at the level select";
  EXPECT_EQ(dump["prefs"]["Quest"], number);
  EXPECT_EQ(dump["prefs"]["SavedQuest"], number);
  EXPECT_EQ(dump["prefs"]["TotalScore"], 300);

  std::vector<std::string> events;
  std::ifstream analytics(dir_ / "data" / "analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    std::string name = e["name"];
    if (e.contains("param")) name += " " + e["param"].get<std::string>() + " " + e["value"].dump();
    events.push_back(name);
  }
  const auto sent = [&](const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
  };
  const std::string n = std::to_string(number);
  for (const std::string& e : {"Story_Mode_Level Start " + n, "start level" + n, "level success" + n,
                               "Story_Mode_Level Success " + n})
    EXPECT_TRUE(sent(e)) << e;

  EXPECT_EQ(stderrText().find("error"), std::string::npos) << stderrText();
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, StoryLevels,
    ::testing::Values(
        Level{2, "level3_stunt.jsonl", 3600, "level 3: the drive to the yard, the jump, the landing"},
        Level{3, "level4_office.jsonl", 3500, "level 4: the drive, the office's seated scene, the upload"},
        Level{4, "level5_route.jsonl", 8650, "level 5: two pranks, the talk to the camera, the thanks"},
        Level{5, "level6_route.jsonl", 4600, "level 6: the drive, the girlfriend, the restaurant date"},
        Level{6, "level7_route.jsonl", 4600, "level 7: the clothes in the mall, the drive, the car"},
        Level{7, "level8_stunt.jsonl", 3600, "level 8: the second jump, from the yard's north side"},
        Level{8, "level9_route.jsonl", 3150, "level 9: the school and the teacher's handshake"},
        Level{9, "level10_office.jsonl", 3650, "level 10: the drive east, the office again, the upload"}),
    [](const ::testing::TestParamInfo<Level>& info) {
      return "Level" + std::to_string(info.param.quest + 1);
    });

}  // namespace
}  // namespace sd
