// A headless run of the city records what a player would hear: the state dump lists the clips
// started and the voices sounding at the end, and every clip the city plays is one our
// synthesiser or a file gives a sound. The player's car is heard from the camera in use: in
// full while driving, fading behind the player who walks away from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_synth.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

TEST(CitySound, AHeadlessRunRecordsTheCitysAmbience) {
  const char* exe = std::getenv("SD_STARDOM");
  if (!exe) GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
  const fs::path dir = fs::temp_directory_path() / ("stardom-city-sound-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cmd = std::string(exe) +
                          " --headless --scene MainScene --pref Quest=0 --frames 30 --data-dir " +
                          (dir / "data").string() + " --dump-state " + (dir / "d.json").string() + " >" +
                          (dir / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "d.json");
  const nlohmann::json d = nlohmann::json::parse(in);
  ASSERT_TRUE(d.contains("sounds"));
  bool ambience = false;
  for (const auto& s : d["sounds"]) {
    ambience = ambience || (s["clip"] == "cityAmbience" && s["source"] == "GameplayCameras/MainCamera");
    EXPECT_NE(synthKindFor(s["clip"].get<std::string>()), SynthKind::None) << s["clip"] << " would be silent";
  }
  EXPECT_TRUE(ambience) << d["sounds"].dump();
  fs::remove_all(dir);
}

// The state dump after `frames` frames of the first level's route script: the player walks to
// the car, drives off (frame 500 on), gets out by frame 1100 and walks on.
nlohmann::json routeDump(const fs::path& dir, int frames) {
  const std::string cmd = std::string(std::getenv("SD_STARDOM")) +
                          " --headless --scene MainScene --pref Quest=0 --frames " + std::to_string(frames) +
                          " --script tests/fixtures/scripting/level1_route.jsonl --data-dir " +
                          (dir / "data").string() + " --dump-state " + (dir / "d.json").string() + " 2>" +
                          (dir / "log.txt").string();
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "d.json");
  return nlohmann::json::parse(in);
}

const nlohmann::json& object(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return o;
  ADD_FAILURE() << "no object " << path;
  static const nlohmann::json none = nlohmann::json::object();
  return none;
}

const nlohmann::json* voice(const nlohmann::json& dump, const std::string& clip, const std::string& source) {
  for (const auto& v : dump["voices"])
    if (v["clip"] == clip && v["source"] == source) return &v;
  return nullptr;
}

float distance(const nlohmann::json& a, const nlohmann::json& b) {
  const auto& p = a["position"];
  const auto& q = b["position"];
  return std::hypot(p[0].get<float>() - q[0].get<float>(), p[1].get<float>() - q[1].get<float>(),
                    p[2].get<float>() - q[2].get<float>());
}

TEST(CitySound, TheDrivenCarIsHeardFromTheCameraInUse) {
  if (!std::getenv("SD_STARDOM"))
    GTEST_SKIP() << "SD_STARDOM (the stardom executable) is not set; run through ctest";
  const fs::path dir = fs::temp_directory_path() / ("stardom-car-sound-" + std::to_string(::getpid()));
  fs::create_directories(dir);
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
    const nlohmann::json d = routeDump(dir, m.frame);
    const nlohmann::json& camera = object(d, m.camera);
    ASSERT_EQ(camera["activeInHierarchy"], true);
    const nlohmann::json* engine = voice(d, "engine", car);
    ASSERT_TRUE(engine) << "the engine runs: " << d["voices"].dump();
    const float metres = distance(camera, object(d, car));
    EXPECT_NEAR((*engine)["gain"].get<float>(), expectedGain(metres), 0.01f)
        << metres << " m from the camera";
    EXPECT_TRUE(voice(d, "cityAmbience", m.camera)) << "the city's ambience plays on the camera in use";
    if (m.driving) {
      EXPECT_GT((*engine)["gain"].get<float>(), 0.5f) << "the driver hears the engine";
      EXPECT_GT((*engine)["pitch"].get<float>(), 1.1f) << "rising with the speed";
    } else {
      EXPECT_GT(metres, 30) << "the player walked away from the parked car";
      EXPECT_LT((*engine)["gain"].get<float>(), 0.15f);
      EXPECT_LT((*engine)["pitch"].get<float>(), 0.85f) << "idling";
    }
  }
  fs::remove_all(dir);
}

TEST(CitySound, EveryListedClipHasASoundOfOurs) {
  std::ifstream in("content/audio/clips.json");
  const nlohmann::json clips = nlohmann::json::parse(in);
  for (const auto& [name, value] : clips.items()) {
    const bool file = value.is_object() && value.contains("file") &&
                      fs::exists(fs::path("content/audio") / value["file"].get<std::string>());
    EXPECT_TRUE(file || synthKindFor(name) != SynthKind::None) << name;
  }
}

}  // namespace
}  // namespace sd
