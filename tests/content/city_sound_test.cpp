// A headless run of the city records what a player would hear: the state dump lists the clips
// started, and every clip the city plays is one our synthesiser or a file gives a sound.
#include <gtest/gtest.h>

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
