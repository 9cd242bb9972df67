/*
 * Checks settings on their way from a JSON file to a running world: loading with defaults for
 * whatever cannot be used, saving and reading back, and applying changed keys to the input map.
 * Problems in a file are reported in a single log line, which the tests count through a log
 * capture. The last test covers the pause menu's request to open the settings, which is kept with
 * the world until it is taken.
 */
#include "app/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings_menu.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, named by process id and test name, so tests running in parallel
// never share a settings file.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("stardom-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    file_ = Settings::fileIn(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // follows.
  void write(const std::string& text) { std::ofstream(file_) << text; }
  std::string read() {
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_, file_;
};

TEST_F(SettingsFile, MissingOrBrokenGivesTheDefaultsWithOneLine) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  };
  for (const Case& c :
       {Case{"missing", nullptr}, Case{"broken", "{\"window\": {"}, Case{"not_an_object", "[1, 2]"}}) {
    // Clears what the previous case wrote; a case with null text then really has no file.
    fs::remove(file_);
    if (c.text) write(c.text);
    log::Capture capture;
    const Settings s = Settings::load(file_);
    EXPECT_EQ(capture.lines().size(), 1u) << c.name;
    EXPECT_EQ(s.width, 1280) << c.name;
    EXPECT_EQ(s.shadowQuality, 2) << c.name;
    EXPECT_TRUE(s.buttons.empty()) << c.name;
    if (c.text) {
      EXPECT_EQ(read(), c.text) << c.name << ": a broken file is left for the player to see";
    }
  }
}

TEST_F(SettingsFile, ValuesOfTheWrongKindKeepTheirDefaultsAndTheRestIsRead) {
  write(R"({"window": {"width": "wide", "height": 900, "fullscreen": true}, "shadowQuality": 9,
            "musicVolume": 0.25, "effectsVolume": "loud", "buttons": {"Jump": ["k"], "Fire": 3}})");
  log::Capture capture;
  const Settings s = Settings::load(file_);
  // Three values are of the wrong kind, yet they share one line; the assertion also guards the
  // lines()[0] used below.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("width")) << capture.lines()[0];
  EXPECT_TRUE(capture.contains("effectsVolume"));
  EXPECT_TRUE(capture.contains("buttons.Fire"));
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 900);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.shadowQuality, 3) << "clamped to the highest quality";
  EXPECT_FLOAT_EQ(s.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 1);
  EXPECT_EQ(s.buttons.at("Jump"), std::vector<std::string>{"k"});
  EXPECT_FALSE(s.buttons.contains("Fire"));
}

TEST_F(SettingsFile, SavedSettingsReadBackAndRebindTheInputMap) {
  Settings s;
  s.width = 1600;
  s.vsync = false;
  s.shadowQuality = 0;
  s.effectsVolume = 0.5f;
  s.buttons["Jump"] = {"k", "joystick button 1"};
  // The first list holds the positive keys and the second the negative ones, so h must come back
  // as negative.
  s.axes["Horizontal"] = {{"l"}, {"h"}};
  ASSERT_TRUE(s.save(file_));
  // The suffix is added to a copy of the path, so file_ still names the real file.
  EXPECT_FALSE(fs::exists(fs::path(file_) += ".partial"));
  log::Capture capture;
  const Settings back = Settings::load(file_);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(back.width, 1600);
  EXPECT_FALSE(back.vsync);
  EXPECT_EQ(back.shadowMapSize(), 0);
  EXPECT_FLOAT_EQ(back.effectsVolume, 0.5f);
  EXPECT_EQ(back.buttons.at("Jump"), s.buttons.at("Jump"));
  EXPECT_EQ(back.axes.at("Horizontal").negative, std::vector<std::string>{"h"});

  World world;  // the shipped input map of content/
  // A copy, not a reference: it must keep the keys from before applyTo changes the map.
  const auto shipped = world.input().map().buttons;
  back.applyTo(world);
  EXPECT_EQ(world.input().map().buttons.at("Jump"), s.buttons.at("Jump"));
  for (const auto& [name, keys] : shipped)
    if (name != "Jump") {
      EXPECT_EQ(world.input().map().buttons.at(name), keys) << name << " keeps its keys";
    }
  world.input().queue({InputEvent::Kind::KeyDown, "k"});
  world.step(1.0f / 60);
  EXPECT_TRUE(world.input().getButtonDown("Jump")) << "the new key jumps";
}

TEST(SettingsMenu, OpenAsksTheWindowOnce) {
  World world;
  SettingsMenu& menu = world.createObject("Pause").addComponent<SettingsMenu>();
  EXPECT_FALSE(SettingsMenu::takeRequest(world));
  menu.Open();
  EXPECT_TRUE(SettingsMenu::takeRequest(world));
  // Taking the request clears it, so one Open cannot open the window twice.
  EXPECT_FALSE(SettingsMenu::takeRequest(world));
}

}  // namespace
}  // namespace sd
