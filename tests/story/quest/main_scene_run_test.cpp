// The shipped city scene played headless by the real executable, as bots and checks run it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/analytics_line.hpp"
#include "support/stardom_run.hpp"

namespace sd {
namespace {

class MainSceneRun : public test::StardomRunTest {
 protected:
  static const nlohmann::json* component(const nlohmann::json& dump, const std::string& type) {
    for (const auto& o : dump["objects"])
      for (const auto& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
  }
};

TEST_F(MainSceneRun, ConfirmingTheInformationBoxStartsTheFirstLevel) {
  // Frame 300 (5 s) lies after the first level's four-second opening cut-scene.
  std::ofstream(dir_ / "s.jsonl") << "{\"frame\": 300, \"click\": \"DialogCanvas/InfoBox/OkButton\"}\n";
  ASSERT_EQ(stardom(test::cityRunArgs(0, 420, (dir_ / "s.jsonl").string(), dir_ / "d.json", dir_ / "data")),
            0)
      << stderrText();

  const auto dump = test::readJson(dir_ / "d.json");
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
