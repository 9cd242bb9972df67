// Story levels played from the information box to the success screen by the real executable,
// headless, driven only by an input script (keys and clicks by path, as a player gives them):
// each ends with the level's start and success events sent, "Quest" and "SavedQuest" moved on
// to the next level and the 300 coins of a finished level paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace sd {
namespace {

namespace fs = std::filesystem;

struct Level {
  int quest;           // story position; the level's number is one more
  const char* script;  // tests/fixtures/scripting/...
  int frames;
  const char* story;
};
void PrintTo(const Level& l, std::ostream* os) { *os << l.story; }

class StoryLevels : public ::testing::TestWithParam<Level> {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("SD_STARDOM");
    if (!exe) GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
    exe_ = exe;
    dir_ = fs::temp_directory_path() /
           ("stardom-story-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().quest));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string exe_;
  fs::path dir_;
};

TEST_P(StoryLevels, InputAlonePlaysTheLevelToItsSuccessScreenAndPaysForIt) {
  const Level& l = GetParam();
  SCOPED_TRACE(l.story);
  const std::string cmd = exe_ + " --headless --scene MainScene --pref Quest=" + std::to_string(l.quest) +
                          " --frames " + std::to_string(l.frames) + " --script tests/fixtures/scripting/" +
                          l.script + " --dump-state " + (dir_ / "d.json").string() + " --data-dir " +
                          (dir_ / "data").string() + " 2>" + (dir_ / "stderr.txt").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(dir_ / "d.json");
  const nlohmann::json dump = nlohmann::json::parse(in);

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

  std::ifstream err(dir_ / "stderr.txt");
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_EQ(text.str().find("error"), std::string::npos) << text.str();
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, StoryLevels,
    ::testing::Values(
        Level{2, "level3_stunt.jsonl", 3600, "level 3: the drive to the yard, the jump, the landing"},
        Level{3, "level4_office.jsonl", 3500, "level 4: the drive, the office's seated scene, the upload"},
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
