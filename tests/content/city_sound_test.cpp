// Headless runs of the shipped scenes record what a player would hear: the state dump lists the
// clips started (with their frames) and the voices sounding at the end, as heard from the
// listener. The city's ambience, the menus' tune, footfalls on the walk to the car, the car's
// engine heard from the camera in use (in full while driving, fading behind the player who
// walks away from it) and the bang of a car the ball bursts; and every clip listed is one our
// synthesiser or a file gives a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/audio_synth.hpp"
#include "support/stardom_run.hpp"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

class CitySound : public StardomRunTest {
 protected:
  // The dump after `frames` frames of the shipped city at story position `quest`, played by
  // `script` (a fixture path, or none when empty).
  nlohmann::json city(int quest, int frames, const std::string& script = "") {
    EXPECT_EQ(stardom(cityRunArgs(quest, frames, script, dir_ / "d.json", dir_ / "data")), 0) << stderrText();
    return readJson(dir_ / "d.json");
  }
  // The starts of `clip` from the object at `source`, by frame.
  static std::vector<int> starts(const nlohmann::json& dump, const std::string& clip,
                                 const std::string& source) {
    std::vector<int> frames;
    for (const auto& s : dump["sounds"])
      if (s["clip"] == clip && s["source"] == source) frames.push_back(s["frame"].get<int>());
    return frames;
  }
  static const nlohmann::json* voice(const nlohmann::json& dump, const std::string& clip,
                                     const std::string& source) {
    for (const auto& v : dump["voices"])
      if (v["clip"] == clip && v["source"] == source) return &v;
    return nullptr;
  }
  static float distance(const nlohmann::json& a, const nlohmann::json& b) {
    const auto& p = a["position"];
    const auto& q = b["position"];
    return std::hypot(p[0].get<float>() - q[0].get<float>(), p[1].get<float>() - q[1].get<float>(),
                      p[2].get<float>() - q[2].get<float>());
  }
};

TEST_F(CitySound, AHeadlessRunRecordsTheCitysAmbience) {
  const nlohmann::json d = city(0, 30);
  ASSERT_TRUE(d.contains("sounds"));
  for (const auto& s : d["sounds"])
    EXPECT_NE(synthKindFor(s["clip"].get<std::string>()), SynthKind::None) << s["clip"] << " would be silent";
  EXPECT_EQ(starts(d, "cityAmbience", "GameplayCameras/MainCamera").size(), 1u) << d["sounds"].dump();
}

TEST_F(CitySound, TheMenusPlayTheirTune) {
  for (const char* scene : {"MainMenu", "PlayerSelection", "CrazyLevelScene"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(stardom(std::string("--headless --scene ") + scene + " --frames 30 --dump-state " +
                      (dir_ / "d.json").string() + " --data-dir " + (dir_ / "data").string()),
              0)
        << stderrText();
    const nlohmann::json d = readJson(dir_ / "d.json");
    const nlohmann::json* tune = voice(d, "menuTune", "MainCamera");
    ASSERT_TRUE(tune) << d["voices"].dump();
    EXPECT_EQ((*tune)["gain"], 1.0);
  }
}

// Level 1's route script: the player walks to the car from frame 300, drives off (frame 500
// on), gets out by frame 1100 and walks on.
TEST_F(CitySound, FootfallsAndTheDrivenCarHeardFromTheCameraInUse) {
  const std::string car = "PlayerVehicleSet/PlayerVehicle";
  // The engine's placement as the city sets it: full up to 8 m, silent from 45 m, at volume 0.7.
  auto expectedGain = [](float metres) { return 0.7f * std::clamp(1 - (metres - 8) / 37, 0.0f, 1.0f); };
  struct Moment {
    int frame;
    const char* camera;
    bool driving;
  };
  const Moment moments[] = {{700, "VehicleCamera", true}, {1750, "GameplayCameras/MainCamera", false}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(::testing::Message() << "frame " << m.frame);
    const nlohmann::json d = city(0, m.frame, "tests/fixtures/scripting/level1_route.jsonl");
    const nlohmann::json& camera = dumpObject(d, m.camera);
    ASSERT_EQ(camera["activeInHierarchy"], true);
    const nlohmann::json* engine = voice(d, "engine", car);
    ASSERT_TRUE(engine) << "the engine runs: " << d["voices"].dump();
    const float metres = distance(camera, dumpObject(d, car));
    EXPECT_NEAR((*engine)["gain"].get<float>(), expectedGain(metres), 0.01f)
        << metres << " m from the camera";
    EXPECT_TRUE(voice(d, "cityAmbience", m.camera)) << "the city's ambience plays on the camera in use";
    const std::vector<int> steps = starts(d, "footstep", "Player/Character0");
    if (m.driving) {
      EXPECT_GT((*engine)["gain"].get<float>(), 0.5f) << "the driver hears the engine";
      EXPECT_GT((*engine)["pitch"].get<float>(), 1.1f) << "rising with the speed";
      EXPECT_GT(std::count_if(steps.begin(), steps.end(), [](int f) { return f > 300 && f < 500; }), 5)
          << "footfalls on the walk to the car";
      EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](int f) { return f > 520; }), 0)
          << "none at the wheel";
    } else {
      EXPECT_GT(metres, 30) << "the player walked away from the parked car";
      EXPECT_LT((*engine)["gain"].get<float>(), 0.15f);
      EXPECT_LT((*engine)["pitch"].get<float>(), 0.85f) << "idling";
      EXPECT_GT(std::count_if(steps.begin(), steps.end(), [](int f) { return f > 1100; }), 5) << "walking on";
    }
  }
}

TEST_F(CitySound, ACarTheBallBurstsGoesOffWithABang) {
  // By frame 1620 of the free-roam ball script the ball has rammed a waiting car.
  const nlohmann::json d = city(10, 1620, "tests/fixtures/vehicles/free_roam_ball.jsonl");
  ASSERT_FALSE(dumpObject(d, "TrafficCars/TrafficCar19")["active"].get<bool>()) << "the car burst";
  EXPECT_EQ(starts(d, "explosion", "Transformations/Blast").size(), 1u) << d["sounds"].dump();
}

TEST(CitySoundClips, EveryListedClipHasASoundOfOurs) {
  const nlohmann::json clips = readJson("content/audio/clips.json");
  for (const auto& [name, value] : clips.items()) {
    const bool file = value.is_object() && value.contains("file") &&
                      fs::exists(fs::path("content/audio") / value["file"].get<std::string>());
    EXPECT_TRUE(file || synthKindFor(name) != SynthKind::None) << name;
  }
}

}  // namespace
}  // namespace sd::test
