// The shipped city played headless by the real executable: the first level with the first
// character, driven by the keyboard script tests/fixtures/player/scripts/first_fight.jsonl.
// Each run stops at one moment of the script and dumps the state there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace sd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class FirstFight : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("stardom-first-fight-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override {
    const char* exe = std::getenv("SD_STARDOM");
    if (!exe) GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
    exe_ = exe;
  }

  // The state after `frames` frames of the script. The runs share one data folder, so the
  // navigation mesh is built once.
  json runTo(int frames) {
    const fs::path dump = dir_ / ("d" + std::to_string(frames) + ".json");
    const std::string cmd =
        exe_ + " --headless --scene MainScene --pref Quest=0 --frames " + std::to_string(frames) +
        " --script tests/fixtures/player/scripts/first_fight.jsonl --dump-state " + dump.string() +
        " --data-dir " + (dir_ / "data").string() + " 2>" + (dir_ / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(dir_ / "stderr.txt");
    std::ifstream in(dump);
    return json::parse(in);
  }
  static std::string read(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static const json* object(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static const json& fields(const json& o, const std::string& type) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"];
    static const json none;
    ADD_FAILURE() << "no " << type;
    return none;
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
  const json* p = object(roll, kPlayer);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["active"], true);
  EXPECT_EQ(object(roll, "Player/Character1")->at("active"), false) << "only the chosen character plays";
  EXPECT_EQ(fields(*p, "PlayerInputControllerC")["dodging"], true);
  EXPECT_EQ(fields(*p, "PlayerInputControllerC")["stamina"], 75.0);
  EXPECT_EQ(fields(*p, "CharacterStatus")["dodge"], true);
  EXPECT_EQ(fields(*p, "CharacterMotor")["canControl"], false);
  const json start = (*p)["position"];

  // In the air after the jump at frame 400; the roll is over and recovery armed.
  const json jump = runTo(415);
  p = object(jump, kPlayer);
  const auto& input = fields(*p, "PlayerInputControllerC");
  EXPECT_EQ(input["dodging"], false);
  EXPECT_EQ(input["recover"], true);
  EXPECT_EQ(input["alwJump"], true) << "the jump lock";
  EXPECT_EQ(fields(*p, "CharacterMotor")["grounded"], false);
  EXPECT_GT((*p)["position"][1].get<double>(), 0.8) << "well above the pavement at 0.15";
  EXPECT_GT(horizontalDistance((*p)["position"], start), 3.0) << "the roll and the walk carried it on";

  // Sprinting since frame 440: a point every 0.04 s (every third frame at 60 frames a second)
  // out of what the roll left, at the sprint speed.
  const json sprint = runTo(520);
  p = object(sprint, kPlayer);
  EXPECT_EQ(fields(*p, "PlayerInputControllerC")["sprint"], true);
  EXPECT_NEAR(fields(*p, "PlayerInputControllerC")["stamina"].get<double>(), 75 - 80 / 3.0, 2);
  EXPECT_EQ(fields(*p, "CharacterMotor")["movement"]["maxForwardSpeed"], 12.0);
  EXPECT_GT(horizontalDistance((*p)["position"], (*object(jump, kPlayer))["position"]), 12.0);

  // The fight: punches while turning; two of the three thugs are gone and counted.
  const json fight = runTo(2000);
  p = object(fight, kPlayer);
  ASSERT_NE(p, nullptr) << "the player survived";
  EXPECT_GT(fields(*p, "CharacterStatus")["health"].get<int>(), 0);
  EXPECT_EQ(thugsLeft(fight), 1);
  const json* controller = object(fight, "LevelController");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(fields(*controller, "QuestManager")["Amount"], json::array({1}));
  EXPECT_EQ(fields(*controller, "QuestManager")["death"], false);
}

}  // namespace
}  // namespace sd
