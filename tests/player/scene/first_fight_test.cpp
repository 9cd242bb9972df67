// The shipped city played headless by the real executable: the first level with the first
// character, driven by the keyboard script tests/fixtures/player/scripts/first_fight.jsonl.
// Each run stops at one moment of the script and dumps the state there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::componentFields;
using test::findDumpObject;

class FirstFight : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = test::freshScratchFolder("first-fight"); }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override {
    exe_ = test::stardomExecutable();
    if (exe_.empty()) GTEST_SKIP() << test::kNoStardom;
  }

  // The state after `frames` frames of the script. The runs share one data folder, so the
  // navigation mesh is built once.
  json runTo(int frames) {
    const fs::path dump = dir_ / ("d" + std::to_string(frames) + ".json");
    const std::string args =
        test::cityRunArgs(0, frames, "tests/fixtures/player/scripts/first_fight.jsonl", dump, dir_ / "data");
    EXPECT_EQ(test::exitCode(exe_ + " " + args + " 2>" + (dir_ / "stderr.txt").string()), 0)
        << test::readText(dir_ / "stderr.txt");
    return test::readJson(dump);
  }
  static double horizontalDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
  }
  static int thugsLeft(const json& dump) {
    int n = 0;
    for (const auto& o : dump["objects"])
      if (o["path"] == "EnemyGroups/EnemiesLevel1/Thug") ++n;
    return n;
  }

  std::string exe_;
  static fs::path dir_;
};
fs::path FirstFight::dir_;

constexpr const char* kPlayer = "Player/Character0";

TEST_F(FirstFight, TheChosenCharacterRollsJumpsSprintsAndBeatsTwoThugs) {
  // Mid-roll (the second forward tap at frame 352): the roll took 25 of the 100 stamina, the
  // player evades and the motor has no control.
  const json roll = runTo(362);
  const json* p = findDumpObject(roll, kPlayer);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["active"], true);
  EXPECT_EQ(findDumpObject(roll, "Player/Character1")->at("active"), false)
      << "only the chosen character plays";
  EXPECT_EQ(componentFields(*p, "PlayerInputControllerC")["dodging"], true);
  EXPECT_EQ(componentFields(*p, "PlayerInputControllerC")["stamina"], 75.0);
  EXPECT_EQ(componentFields(*p, "CharacterStatus")["dodge"], true);
  EXPECT_EQ(componentFields(*p, "CharacterMotor")["canControl"], false);
  const json start = (*p)["position"];

  // In the air after the jump at frame 400; the roll is over and recovery armed.
  const json jump = runTo(415);
  p = findDumpObject(jump, kPlayer);
  const auto& input = componentFields(*p, "PlayerInputControllerC");
  EXPECT_EQ(input["dodging"], false);
  EXPECT_EQ(input["recover"], true);
  EXPECT_EQ(input["alwJump"], true) << "the jump lock";
  EXPECT_EQ(componentFields(*p, "CharacterMotor")["grounded"], false);
  EXPECT_GT((*p)["position"][1].get<double>(), 0.8) << "well above the pavement at 0.15";
  EXPECT_GT(horizontalDistance((*p)["position"], start), 3.0) << "the roll and the walk carried it on";

  // Sprinting since frame 440: a point every 0.04 s (every third frame at 60 frames a second)
  // out of what the roll left, at the sprint speed.
  const json sprint = runTo(520);
  p = findDumpObject(sprint, kPlayer);
  EXPECT_EQ(componentFields(*p, "PlayerInputControllerC")["sprint"], true);
  EXPECT_NEAR(componentFields(*p, "PlayerInputControllerC")["stamina"].get<double>(), 75 - 80 / 3.0, 2);
  EXPECT_EQ(componentFields(*p, "CharacterMotor")["movement"]["maxForwardSpeed"], 12.0);
  EXPECT_GT(horizontalDistance((*p)["position"], (*findDumpObject(jump, kPlayer))["position"]), 12.0);

  // The fight: punches while turning; two of the three thugs are gone and counted.
  const json fight = runTo(2000);
  p = findDumpObject(fight, kPlayer);
  ASSERT_NE(p, nullptr) << "the player survived";
  EXPECT_GT(componentFields(*p, "CharacterStatus")["health"].get<int>(), 0);
  EXPECT_EQ(thugsLeft(fight), 1);
  const json* controller = findDumpObject(fight, "LevelController");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(componentFields(*controller, "QuestManager")["Amount"], json::array({1}));
  EXPECT_EQ(componentFields(*controller, "QuestManager")["death"], false);
}

}  // namespace
}  // namespace sd
