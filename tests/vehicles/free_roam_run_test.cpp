// Free roam in the shipped city played headless by the real executable, driven by an input
// script of touches and taps alone: the player turns into the ball, knocks a bystander down
// (her ragdoll is spawned and goes, and she stands again), rams a traffic car (which bursts into
// its wreck and comes back at the ten-second tick), turns back, takes off, climbs and lands.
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

class FreeRoamRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("SD_STARDOM");
    if (!exe) GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
    exe_ = exe;
    dir_ = fs::temp_directory_path() / ("stardom-free-roam-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The dump after `frames` frames of the script; the runs share the data folder (and so the
  // navigation cache).
  nlohmann::json runTo(int frames) {
    const std::string cmd =
        exe_ + " --headless --scene MainScene --pref Quest=10 --frames " + std::to_string(frames) +
        " --script tests/fixtures/vehicles/free_roam_ball.jsonl --dump-state " + (dir_ / "d.json").string() +
        " --data-dir " + (dir_ / "data").string() + " 2>" + (dir_ / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dir_ / "d.json");
    return nlohmann::json::parse(in);
  }
  static const nlohmann::json& object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    static const nlohmann::json none = nlohmann::json::object();
    return none;
  }
  static const nlohmann::json& fields(const nlohmann::json& o, const std::string& type) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"];
    static const nlohmann::json none = nlohmann::json::object();
    return none;
  }
  // Top-level objects whose name ends so ("Ragdoll(Clone)", "Wreck(Clone)").
  static int copies(const nlohmann::json& dump, const std::string& ending) {
    int n = 0;
    for (const auto& o : dump["objects"]) {
      const std::string path = o["path"];
      if (path.find('/') == std::string::npos && path.ends_with(ending)) ++n;
    }
    return n;
  }
  static int hiddenBystanders(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& o : dump["objects"])
      if (o["tag"] == "civil" && !o["active"].get<bool>()) ++n;
    return n;
  }
  std::string exe_;
  fs::path dir_;
};

TEST_F(FreeRoamRun, TheBallKnocksDownAPersonAndACarThenThePlayerFliesAndLands) {
  {
    SCOPED_TRACE("frame 520: the ball has rolled into a bystander");
    const nlohmann::json d = runTo(520);
    EXPECT_TRUE(object(d, "Transformations/Ball")["active"].get<bool>());
    EXPECT_FALSE(object(d, "Player/Character0")["active"].get<bool>()) << "the player is the ball";
    EXPECT_GE(copies(d, "Ragdoll(Clone)"), 1) << "a ragdoll in her place";
    EXPECT_GE(hiddenBystanders(d), 1);
  }
  {
    SCOPED_TRACE("frame 1020: 8.5 s after the explosion");
    const nlohmann::json d = runTo(1020);
    EXPECT_EQ(copies(d, "Ragdoll(Clone)"), 0) << "the ragdolls are gone";
    EXPECT_EQ(hiddenBystanders(d), 0) << "everyone knocked down stands again";
  }
  {
    SCOPED_TRACE("frame 1620: the ball has rammed the waiting car");
    const nlohmann::json d = runTo(1620);
    EXPECT_FALSE(object(d, "TrafficCars/TrafficCar19")["active"].get<bool>());
    EXPECT_EQ(copies(d, "CarWreck(Clone)"), 1);
    EXPECT_EQ(fields(object(d, "Transformations/Ball"), "MoveBall")["destroyedCars"].size(), 1u);
  }
  {
    SCOPED_TRACE("frame 1790: back on foot");
    const nlohmann::json d = runTo(1790);
    EXPECT_TRUE(object(d, "Player/Character0")["active"].get<bool>());
    EXPECT_FALSE(object(d, "Transformations/Ball")["active"].get<bool>());
    EXPECT_FALSE(object(d, "Transformations/BallCanvas")["active"].get<bool>());
  }
  {
    SCOPED_TRACE("frame 1930: flying, climbing");
    const nlohmann::json d = runTo(1930);
    EXPECT_TRUE(fields(object(d, "LevelController"), "flying")["flying_status"].get<bool>());
    EXPECT_GT(object(d, "Player/Character0")["position"][1].get<float>(), 2.0f)
        << "1 unit at take-off, then up";
    EXPECT_TRUE(object(d, "ActionButtonsCanvas/FlightPanel")["active"].get<bool>());
  }
  {
    SCOPED_TRACE("frame 2250: landed; the car is back");
    const nlohmann::json d = runTo(2250);
    const auto& player = object(d, "Player/Character0");
    EXPECT_FALSE(fields(object(d, "LevelController"), "flying")["flying_status"].get<bool>());
    EXPECT_LT(player["position"][1].get<float>(), 0.5f);
    EXPECT_EQ(fields(player, "CharacterMotor")["movement"]["gravity"], 30.0);
    EXPECT_TRUE(object(d, "TrafficCars/TrafficCar19")["active"].get<bool>()) << "back at the next tick";
    EXPECT_EQ(copies(d, "CarWreck(Clone)"), 0) << "the wreck lasted 5 s";
  }
  std::ifstream err(dir_ / "stderr.txt");
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_EQ(text.str().find("error"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace sd
