// The shipped city scene played headless by the real executable, as bots and checks run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/analytics_line.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

class MainSceneRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("SD_STARDOM");
    if (!exe) GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
    exe_ = exe;
    dir_ = fs::temp_directory_path() / ("stardom-mainscene-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string stderrText() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static const nlohmann::json* component(const nlohmann::json& dump, const std::string& type) {
    for (const auto& o : dump["objects"])
      for (const auto& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
  }
  std::string exe_;
  fs::path dir_;
};

TEST_F(MainSceneRun, ConfirmingTheInformationBoxStartsTheFirstLevel) {
  // Frame 300 (5 s) lies after the first level's four-second opening cut-scene.
  std::ofstream(dir_ / "s.jsonl") << "{\"frame\": 300, \"click\": \"DialogCanvas/InfoBox/OkButton\"}\n";
  const std::string cmd = exe_ + " --headless --scene MainScene --pref Quest=0 --frames 420 --script " +
                          (dir_ / "s.jsonl").string() + " --dump-state " + (dir_ / "d.json").string() +
                          " --data-dir " + (dir_ / "data").string() + " 2>" + (dir_ / "stderr.txt").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();

  std::ifstream in(dir_ / "d.json");
  const auto dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["timeScale"], 1.0);
  const auto* quest = component(dump, "QuestManager");
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ((*quest)["fields"]["startQuest"], true);
  EXPECT_EQ((*quest)["fields"]["questId"], 0);
  for (const auto& o : dump["objects"])
    if (o["path"] == "DialogCanvas/InfoBox") {
      EXPECT_EQ(o["active"], false) << "the box closed on OK";
    }
  // The level's target icons, laid out while the HUD was hidden, stack from the top of the
  // target panel (190.13 less 87.36 per icon) and not where the scene file parks them.
  std::vector<double> iconHeights;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("HudCanvas/TargetPanel/", 0) != 0 || path.find('/', 22) != std::string::npos) continue;
    if (o["activeInHierarchy"] != true) continue;
    for (const auto& c : o["components"])
      if (c["type"] == "RectTransform") iconHeights.push_back(c["fields"]["anchoredPosition"][1]);
  }
  ASSERT_FALSE(iconHeights.empty()) << "the first level has targets";
  for (size_t i = 0; i < iconHeights.size(); ++i)
    EXPECT_NEAR(iconHeights[i], 190.13 - 87.36 * static_cast<double>(i + 1), 1e-3) << "icon " << i;

  const auto events = readAnalyticsLog(dir_ / "data" / "analytics.jsonl");
  int starts = 0, startLevel = 0;
  for (const auto& e : events) {
    if (e.name == "Story_Mode_Level" && e.param == "Start" && e.value == AnalyticsValue(1)) ++starts;
    if (e.name == "start level1" && e.param.empty()) ++startLevel;
  }
  EXPECT_EQ(starts, 1) << stderrText();
  EXPECT_EQ(startLevel, 1);
  EXPECT_EQ(stderrText().find("error"), std::string::npos) << "the shipped scene loads cleanly:\n"
                                                           << stderrText();
}

}  // namespace
}  // namespace sd
