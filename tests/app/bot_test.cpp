// The autoplay bot run by the real executable on the shipped game: what it writes down replays
// to the same state, the same seed plays the same, and a level it cannot finish ends the run
// with a clear line and a failing exit code instead of a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::readText;

class BotRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = test::freshScratchFolder("bot");
    fs::create_directories(shared_ / "navmesh");
  }
  static void TearDownTestSuite() { fs::remove_all(shared_); }
  void SetUp() override {
    exe_ = test::stardomExecutable();
    if (exe_.empty()) GTEST_SKIP() << test::kNoStardom;
    dir_ = shared_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  // A fresh data folder that shares the city's navigation mesh with the other runs.
  fs::path freshData(const std::string& name) {
    const fs::path d = dir_ / name;
    fs::remove_all(d);
    fs::create_directories(d);
    fs::create_directory_symlink(shared_ / "navmesh", d / "navmesh");
    return d;
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result run(const std::string& args, const std::string& data) {
    const fs::path out = dir_ / (data + ".out"), err = dir_ / (data + ".err");
    const int code = test::exitCode(exe_ + " " + args + " --data-dir " + freshData(data).string() + " >" +
                                    out.string() + " 2>" + err.string());
    return {code, readText(out), readText(err)};
  }
  json dump(const std::string& name) { return test::readJson(dir_ / name); }
  std::string exe_;
  fs::path dir_;
  static fs::path shared_;
};
fs::path BotRun::shared_;

// 1500 frames take the bot through the splash, consent, menus and the level select into level
// 1: its tutorial, the information box, the walk to the car and the drive.
TEST_F(BotRun, ItsRecordingReplaysToTheSameDumpAndTheSameSeedPlaysTheSame) {
  const std::string bot = "--headless --bot-level 1 --frames 1500 --seed 5";
  const Result a = run(
      bot + " --record " + (dir_ / "a.jsonl").string() + " --dump-state " + (dir_ / "a.json").string(), "a");
  EXPECT_EQ(a.code, 3) << "cut short by --frames: the level did not end\n" << a.out << a.err;
  EXPECT_NE(a.out.find("bot: level  1  FAILED"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("the frame limit was reached"), std::string::npos) << a.out;
  const Result b = run(bot + " --dump-state " + (dir_ / "b.json").string(), "b");
  EXPECT_EQ(b.code, 3);
  const Result replay = run("--headless --script " + (dir_ / "a.jsonl").string() + " --seed 5 " +
                                "--dump-state " + (dir_ / "replay.json").string(),
                            "replay");
  ASSERT_EQ(replay.code, 0) << replay.err;
  const json da = dump("a.json");
  EXPECT_EQ(da["frames"], 1500);
  EXPECT_EQ(da["scenes"], json::array({"Loading", "MainScene"})) << "the bot got into the level";
  const std::string script = readText(dir_ / "a.jsonl");
  for (const char* click : {"PrivacyPolicy/Box/Accept", "MenuCanvas/PlayButton", "SelectionCanvas/Card/Play",
                            "LevelCanvas/Levels/Level1", "DialogCanvas/InfoBox/OkButton"})
    EXPECT_NE(script.find(std::string("\"click\": \"") + click + "\""), std::string::npos) << click;
  EXPECT_NE(script.find("{\"frame\": 1500, \"end\": true}"), std::string::npos);
  EXPECT_EQ(da, dump("b.json")) << "two runs with the same seed";
  EXPECT_EQ(da, dump("replay.json")) << "the replay of the recording";
}

// Level 1 with its guidance targets taken out of the scene: the bot reports where it is stuck
// and fails, well before the level's time limit.
TEST_F(BotRun, ALevelWithoutItsGuidanceTargetEndsTheRunWithAClearMessage) {
  const fs::path content = dir_ / "content";
  fs::create_directories(content / "scenes");
  const fs::path shipped = fs::current_path() / "content";  // ctest runs in the source folder
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "scenes") fs::create_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "scenes"))
    if (e.path().filename() != "MainScene.json")
      fs::create_symlink(e.path(), content / "scenes" / e.path().filename());
  json scene = test::readJson(shipped / "scenes/MainScene.json");
  int emptied = 0;
  json group;
  for (auto& o : scene["objects"]) {
    if (o["name"] == "EnemiesLevel1") group = o["id"];
    for (auto& c : o["components"])
      if (c["type"] == "UsefulFunctions") {
        c["fields"]["arrowTargets"][0]["targets"] = json::array();
        ++emptied;
      }
  }
  ASSERT_EQ(emptied, 1);
  // And no thugs to go for instead: the level's enemies stay switched off.
  int thugs = 0;
  for (auto& o : scene["objects"])
    if (o.contains("parent") && o["parent"] == group) {
      o["active"] = false;
      ++thugs;
    }
  ASSERT_GT(thugs, 0);
  std::ofstream(content / "scenes/MainScene.json") << scene.dump();
  const Result r =
      run("--headless --bot-level 1 --bot-stuck-seconds 15 --content " + content.string(), "stuck");
  EXPECT_EQ(r.code, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("bot: level  1  FAILED"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bot: level 1: stuck for 15 s: waiting: no guidance target and no enemy to fight"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("0 of 1 levels in success (FAILED)"), std::string::npos) << r.out;
}

// Free roam alone for ten minutes of game time: the bot walks to the car and roams the
// streets in it, and the run ends without an error line.
TEST_F(BotRun, FreeRoamPlaysTenMinutesWithoutAFault) {
  const Result r = run(
      "--headless --bot-level 11 --bot-free-roam 600 --dump-state " + (dir_ / "roam.json").string(), "roam");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("bot: free roam  success  game   600."), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
  const json d = dump("roam.json");
  EXPECT_EQ(d["prefs"]["Quest"], 10);
  for (const auto& o : d["objects"])
    if (o["path"] == "PlayerVehicleSet/PlayerVehicle") {
      const double dx = o["position"][0].get<double>() - 29.2, dz = o["position"][2].get<double>() - 5.9;
      EXPECT_GT(std::hypot(dx, dz), 100) << "the car was driven away from its spot: " << o["position"];
    }
}

// A level given less game time than it takes fails on its limit with what the bot was doing.
TEST_F(BotRun, ALevelPastItsTimeLimitFails) {
  const Result r = run("--headless --bot-level 2 --bot-level-seconds 12", "limit");
  EXPECT_EQ(r.code, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("bot: level 2: level 2 did not end in success within 12 s of game time"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace sd
