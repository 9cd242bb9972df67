// The shipped city played headless by the real executable: an input script alone walks the
// player to the car, drives it along level 1's route through its zones and gets out at the
// next one, and the guidance index in the dump advances zone by zone; another plays the level
// on to the stage show and its success screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::componentFields;
using test::dumpObject;

class LevelRoute : public test::StardomRunTest {
 protected:
  // The dump after `frames` frames of the script; the data folder (and its navigation cache) is
  // shared by the runs.
  nlohmann::json runTo(int frames, const char* script = "level1_route.jsonl", int quest = 0) {
    EXPECT_EQ(stardom(test::cityRunArgs(quest, frames, std::string("tests/fixtures/scripting/") + script,
                                        dir_ / "d.json", dir_ / "data")),
              0)
        << stderrText();
    return test::readJson(dir_ / "d.json");
  }
};

TEST_F(LevelRoute, ScriptWalksToTheCarDrivesThroughTheZonesAndGetsOut) {
  struct Moment {
    int frame;
    int guidance;      // the director's currentTargetIndex
    bool walking;      // the chosen character is switched on
    float carXAtMost;  // the car has come this far west along the street
    const char* what;
  };
  const Moment moments[] = {
      {300, 0, true, 85, "the quest is confirmed; the arrow points at the car"},
      {500, 1, false, 85, "in the car: the arrow points along the street"},
      {700, 2, false, 58, "through the first zone"},
      {1100, 3, true, 30, "got out at the next zone, beside the stopped car"},
      {1750, 4, true, 30, "walked on to where the thugs gather"},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    const nlohmann::json dump = runTo(m.frame);
    const auto& director = componentFields(dumpObject(dump, "LevelController"), "UsefulFunctions");
    EXPECT_EQ(director["currentTargetIndex"], m.guidance);
    EXPECT_EQ(dumpObject(dump, "Player/Character0")["active"], m.walking);
    const auto& car = dumpObject(dump, "PlayerVehicleSet/PlayerVehicle");
    EXPECT_LE(car["position"][0].get<float>(), m.carXAtMost);
    EXPECT_GT(componentFields(car, "CarController")["wheelsOnGround"], 2) << "on its wheels";
  }
  EXPECT_EQ(stderrText().find("error"), std::string::npos) << stderrText();
}

// Each level played from its information box to "next" on its success screen: the level saved
// as done with its coins, and the frame of its success.
struct Playthrough {
  const char* script;
  int quest;
  int successFrom, successTo;  // frames
  const char* why;
};

TEST_F(LevelRoute, EachPlayScriptEndsItsLevelAndNextSavesIt) {
  const Playthrough plays[] = {
      // The walk from the thugs reaches the stage steps about 11 s after frame 1756; the show
      // lasts 18 s.
      {"level1_play.jsonl", 0, 1756 + 600 + 18 * 60, 1756 + 700 + 18 * 60, "the stage show"},
      // The shutter is pressed on frame 4800; its sequence wins 2 s later.
      {"level2_play.jsonl", 1, 4800 + 118, 4800 + 122, "the photo shoot"},
  };
  for (const Playthrough& p : plays) {
    SCOPED_TRACE(p.why);
    fs::remove_all(dir_ / "data");
    const nlohmann::json dump = runTo(p.successTo + 520, p.script, p.quest);
    EXPECT_EQ(dump["activeScene"], "CrazyLevelScene");
    EXPECT_EQ(dump["prefs"]["Quest"], p.quest + 1);
    EXPECT_EQ(dump["prefs"]["SavedQuest"], p.quest + 1);
    EXPECT_EQ(dump["prefs"]["TotalScore"], 300);
    std::ifstream events(dir_ / "data" / "analytics.jsonl");
    std::string line;
    int started = -1, won = -1;
    const std::string number = std::to_string(p.quest + 1);
    while (std::getline(events, line)) {
      const auto e = nlohmann::json::parse(line);
      if (e["name"] == "start level" + number) started = e["frame"];
      if (e["name"] == "level success" + number) won = e["frame"];
    }
    EXPECT_GT(started, 0);
    EXPECT_GE(won, p.successFrom);
    EXPECT_LE(won, p.successTo);
  }
}

}  // namespace
}  // namespace sd
