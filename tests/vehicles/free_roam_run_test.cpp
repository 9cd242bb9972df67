// Free roam in the shipped city played headless by the real executable, driven by an input
// script of touches and taps alone: the player turns into the ball, knocks a bystander down
// (her ragdoll is spawned and goes, and she stands again), rams a traffic car (which bursts into
// its wreck and comes back at the ten-second tick), turns back, takes off, climbs and lands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

using test::componentFields;
using test::dumpObject;

class FreeRoamRun : public test::StardomRunTest {
 protected:
  // The dump after `frames` frames of the script; the runs share the data folder (and so the
  // navigation cache).
  nlohmann::json runTo(int frames) {
    EXPECT_EQ(stardom(test::cityRunArgs(10, frames, "tests/fixtures/vehicles/free_roam_ball.jsonl",
                                        dir_ / "d.json", dir_ / "data")),
              0)
        << stderrText();
    return test::readJson(dir_ / "d.json");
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
};

TEST_F(FreeRoamRun, TheBallKnocksDownAPersonAndACarThenThePlayerFliesAndLands) {
  {
    SCOPED_TRACE("frame 520: the ball has rolled into a bystander");
    const nlohmann::json d = runTo(520);
    EXPECT_TRUE(dumpObject(d, "Transformations/Ball")["active"].get<bool>());
    EXPECT_FALSE(dumpObject(d, "Player/Character0")["active"].get<bool>()) << "the player is the ball";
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
    EXPECT_FALSE(dumpObject(d, "TrafficCars/TrafficCar19")["active"].get<bool>());
    EXPECT_EQ(copies(d, "CarWreck(Clone)"), 1);
    EXPECT_EQ(componentFields(dumpObject(d, "Transformations/Ball"), "MoveBall")["destroyedCars"].size(), 1u);
  }
  {
    SCOPED_TRACE("frame 1790: back on foot");
    const nlohmann::json d = runTo(1790);
    EXPECT_TRUE(dumpObject(d, "Player/Character0")["active"].get<bool>());
    EXPECT_FALSE(dumpObject(d, "Transformations/Ball")["active"].get<bool>());
    EXPECT_FALSE(dumpObject(d, "Transformations/BallCanvas")["active"].get<bool>());
  }
  {
    SCOPED_TRACE("frame 1930: flying, climbing");
    const nlohmann::json d = runTo(1930);
    EXPECT_TRUE(componentFields(dumpObject(d, "LevelController"), "flying")["flying_status"].get<bool>());
    EXPECT_GT(dumpObject(d, "Player/Character0")["position"][1].get<float>(), 2.0f)
        << "1 unit at take-off, then up";
    EXPECT_TRUE(dumpObject(d, "HudCanvas/Joystick/ActionButtonsCanvas/FlightPanel")["active"].get<bool>());
  }
  {
    SCOPED_TRACE("frame 2250: landed; the car is back");
    const nlohmann::json d = runTo(2250);
    const auto& player = dumpObject(d, "Player/Character0");
    EXPECT_FALSE(componentFields(dumpObject(d, "LevelController"), "flying")["flying_status"].get<bool>());
    EXPECT_LT(player["position"][1].get<float>(), 0.5f);
    EXPECT_EQ(componentFields(player, "CharacterMotor")["movement"]["gravity"], 30.0);
    EXPECT_TRUE(dumpObject(d, "TrafficCars/TrafficCar19")["active"].get<bool>()) << "back at the next tick";
    EXPECT_EQ(copies(d, "CarWreck(Clone)"), 0) << "the wreck lasted 5 s";
  }
  EXPECT_EQ(stderrText().find("error"), std::string::npos) << stderrText();
}

}  // namespace
}  // namespace sd
