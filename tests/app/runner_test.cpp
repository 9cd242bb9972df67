// Runs the real `stardom --headless` as the tests, bots and quality checks do from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

class Runner : public test::StardomRunTest {
 protected:
  // Runs the game headless with the app fixture content; returns the exit code.
  int run(const std::string& args, const std::string& data = "data") {
    return runRaw("--content tests/fixtures/app/content --data-dir " + (dir_ / data).string() + " " + args);
  }
  // The same with only `args` after --headless (shell words).
  int runRaw(const std::string& args) { return stardom("--headless " + args); }
  nlohmann::json dump(const std::string& name) { return test::readJson(dir_ / name); }
};

TEST_F(Runner, DumpsTheStateAfterTheFrames) {
  ASSERT_EQ(run("--frames 30 --dt 0.05 --pref Quest=3 --pref-text Scene=MainScene --dump-state " +
                (dir_ / "d.json").string()),
            0)
      << stderrText();
  const auto d = dump("d.json");
  EXPECT_EQ(d["frames"], 30);
  EXPECT_NEAR(d["time"].get<double>(), 1.5, 1e-6);
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_EQ(d["scenes"], nlohmann::json::array({"Start"}));
  EXPECT_EQ(d["prefs"]["Quest"], 3);
  EXPECT_EQ(d["prefs"]["Scene"], "MainScene");
  ASSERT_EQ(d["objects"].size(), 2u);
  EXPECT_EQ(d["objects"][1]["path"], "Street/Lamp");
  EXPECT_EQ(d["objects"][1]["active"], false);
  EXPECT_EQ(d["objects"][1]["position"], nlohmann::json::array({3.0, 4.0, 0.0}));
}

// Tests, bots and benchmarks start the headless runner thousands of times: what the loader
// maps for it holds no window library (SDL2, OpenGL and their dependencies come only with the
// window program).
TEST_F(Runner, LoadsNoWindowLibrary) {
  const std::string libs = (dir_ / "libs.txt").string();
  ASSERT_EQ(std::system(("LD_TRACE_LOADED_OBJECTS=1 '" + exe_ + "' > '" + libs + "'").c_str()), 0);
  const std::string list = test::readText(libs);
  EXPECT_NE(list.find("libBullet"), std::string::npos) << list;  // the list is the real one
  for (const char* window : {"libSDL2", "libGL", "libOpenGL", "libX11", "libwayland"})
    EXPECT_EQ(list.find(window), std::string::npos) << window << " in\n" << list;
}

TEST_F(Runner, SavedStateSurvivesTheProcess) {
  ASSERT_EQ(run("--frames 1 --pref TotalScore=300"), 0) << stderrText();
  ASSERT_EQ(run("--frames 1 --dump-state " + (dir_ / "d.json").string()), 0) << stderrText();
  EXPECT_EQ(dump("d.json")["prefs"]["TotalScore"], 300);
}

TEST_F(Runner, SameInputsGiveTheSameDump) {
  std::ofstream(dir_ / "s.jsonl") << "{\"frame\": 3, \"press\": \"space\"}\n";
  for (const char* name : {"a.json", "b.json"})
    ASSERT_EQ(run("--frames 20 --seed 7 --script " + (dir_ / "s.jsonl").string() + " --dump-state " +
                      (dir_ / name).string(),
                  std::string("data-") + name),
              0);
  EXPECT_EQ(dump("a.json"), dump("b.json"));
}

TEST_F(Runner, TheShippedCityPlaysTheSameTwice) {
  std::ofstream(dir_ / "s.jsonl") << "{\"frame\": 300, \"click\": \"DialogCanvas/InfoBox/OkButton\"}\n"
                                  << "{\"frame\": 320, \"axis\": \"Horizontal\", \"value\": 1}\n";
  for (const char* name : {"a.json", "b.json"}) {
    const std::string cmd = exe_ + " --headless --scene MainScene --frames 420 --data-dir " +
                            (dir_ / (std::string("city-") + name)).string() + " --script " +
                            (dir_ / "s.jsonl").string() + " --dump-state " + (dir_ / name).string() +
                            " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  EXPECT_EQ(dump("a.json"), dump("b.json"));
  EXPECT_EQ(dump("a.json")["timeScale"], 1.0) << "the level is running after its information box";
}

// Splash, consent, main menu, selection (entry 1 bought with the 2,000 coins of --pref), level
// select, loading, level 1 through its tutorial pages and information box, pause, home.
TEST_F(Runner, TheWholeSceneRoadPlaysFromAnInputScriptAlone) {
  auto road = [&](int frames, const std::string& data) {
    const std::string cmd = exe_ + " --headless --frames " + std::to_string(frames) + " --data-dir " +
                            (dir_ / data).string() +
                            " --pref TotalScore=2000 --clock 2024-12-18T17:07:31"
                            " --script tests/fixtures/app/road/scene_road.jsonl --dump-state " +
                            (dir_ / (data + ".json")).string() + " 2>/dev/null";
    return std::system(cmd.c_str());
  };
  // In the level, just after its information box.
  ASSERT_EQ(road(1150, "level"), 0);
  const auto level = dump("level.json");
  EXPECT_EQ(level["scenes"], nlohmann::json::array({"Loading", "MainScene"}));
  EXPECT_EQ(level["timeScale"], 1.0) << "playing";
  EXPECT_EQ(level["prefs"]["car1"], 1);
  EXPECT_EQ(level["prefs"]["TotalScore"], 0);
  EXPECT_EQ(level["prefs"]["PrivacyPolicy"], 1);
  EXPECT_EQ(level["prefs"]["Tutorial"], 0) << "the tutorial pages were passed";
  EXPECT_EQ(level["prefs"]["Quest"], 0);
  std::map<std::string, bool> active;
  for (const auto& o : level["objects"]) active[o["path"].get<std::string>()] = o["active"].get<bool>();
  EXPECT_TRUE(active["Player/Character1"]) << "the character bought and chosen on the selection screen";
  EXPECT_FALSE(active["Player/Character0"]);
  EXPECT_FALSE(active["LoadingCanvas/LoadingScreen"]);
  EXPECT_FALSE(active["DialogCanvas/InfoBox"]);

  // On to the pause menu and home.
  ASSERT_EQ(road(1300, "home"), 0);
  const auto home = dump("home.json");
  EXPECT_EQ(home["activeScene"], "MainMenu");
  EXPECT_EQ(home["scenes"], nlohmann::json::array({"MainMenu"}));
  EXPECT_EQ(home["prefs"]["car1"], 1);
  EXPECT_EQ(home["prefs"]["Quest"], 0) << "home keeps the level to play";
  std::ifstream in(dir_ / "home" / "analytics.jsonl");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    names.push_back(e["name"].get<std::string>() + (e.contains("param") ? ":" + e["value"].dump() : ""));
  }
  const std::vector<std::string> expected = {"playmainmenu",
                                             "Level1selected",
                                             "Story_Mode_Level:1",
                                             "start level1",
                                             "Button_Pressed:\"StartOk\"",
                                             "Button_Pressed:\"Pause\"",
                                             "Story_Mode_Level:1"};
  EXPECT_EQ(names, expected);
}

// The city's walkable mesh is kept in the cache folder, not in the saved game: a run with a
// fresh data folder reads what an earlier run built instead of building it again.
TEST_F(Runner, AFreshSavedGameReadsTheCityMeshAnEarlierRunBuilt) {
  auto cityRun = [&](const std::string& data) {
    return test::exitCode("XDG_CACHE_HOME=" + (dir_ / "cache").string() + " " + exe_ +
                          " --headless --scene MainScene --frames 2 --data-dir " + (dir_ / data).string() +
                          " 2>" + (dir_ / "stderr.txt").string());
  };
  ASSERT_EQ(cityRun("first"), 0);
  EXPECT_NE(stderrText().find("navigation mesh: built from"), std::string::npos) << stderrText();
  ASSERT_EQ(cityRun("second"), 0);
  EXPECT_NE(stderrText().find("navigation mesh: read from the cache"), std::string::npos) << stderrText();
  EXPECT_FALSE(fs::exists(dir_ / "first" / "navmesh")) << "the saved game holds saved state only";
}

TEST_F(Runner, BadArgumentsAndContentFailClearly) {
  EXPECT_EQ(run("--clock tomorrow"), 2);
  EXPECT_NE(stderrText().find("--clock tomorrow: expected YYYY-MM-DDTHH:MM:SS"), std::string::npos);
  EXPECT_EQ(run("--pref Quest=lots"), 2);
  EXPECT_NE(stderrText().find("--pref Quest=lots: expected KEY=INT"), std::string::npos);
  EXPECT_EQ(run("--pref Quest=99999999999"), 2) << "out of the 32-bit range";
  EXPECT_EQ(run("--scene NoSuchScene --frames 1"), 2);
  EXPECT_NE(stderrText().find("NoSuchScene.json: content file not found"), std::string::npos);
}

// Each bad argument is refused before the game starts: exit code 2 and one line naming the
// option, never the argument parser's own codes, a run without end or a quiet default.
TEST_F(Runner, EveryBadArgumentExitsTwoWithOneLine) {
  const std::string data = " --data-dir " + (dir_ / "data").string();
  const std::string content = " --content tests/fixtures/app/content";
  std::ofstream(dir_ / "big.jsonl") << "";
  fs::resize_file(dir_ / "big.jsonl", (64u << 20) + 1);
  const struct {
    std::string args, named;
  } cases[] = {
      {"--frames lots", "--frames"},
      {"--frames -1", "--frames"},
      {"--frames 1.5", "--frames"},
      {"--frames 100000001", "--frames"},  // past the range: would run for days
      {"--frames 99999999999999999999", "--frames"},
      {"--dt nan", "--dt"},
      {"--dt inf", "--dt"},
      {"--dt 0", "--dt"},
      {"--dt -0.01", "--dt"},
      {"--dt 2", "--dt"},
      {"--dt soon", "--dt"},
      {"--seed -1", "--seed"},
      {"--seed 18446744073709551616", "--seed"},
      {"--screenshot-at 0", "--screenshot-at"},
      {"--headless --screenshot-at 5", "--screenshot-at"},  // no window draws it: no picture
      {"--bot-level 1 --screenshot-at 5", "--screenshot-at"},
      {"--frames", "--frames"},
      {"--no-such-option", "--no-such-option"},
      {"stray-word", "stray-word"},
      {"--pref Quest=lots", "--pref"},
      {"--click 1:5,5", "--click"},
      {"--script ''", "--script"},
      {"--scene ''", "--scene"},
      {"--dump-state ''", "--dump-state"},
      {"--script /dev/zero", "/dev/zero"},  // read without end before the limit
      {"--script " + (dir_ / "big.jsonl").string(), "big.jsonl"},
      {"--script " + dir_.string(), dir_.string()},
      {"--script " + (dir_ / "none.jsonl").string(), "none.jsonl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(runRaw(c.args + content + data), 2);
    const std::string log = stderrText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(c.named), std::string::npos) << log;
  }
  // An empty data folder would have meant the real saved game; an empty content folder the
  // shipped content. Neither is touched.
  for (const char* option : {"--data-dir ''", "--content ''"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(runRaw(std::string(option) + " --frames 1"), 2);
    EXPECT_NE(stderrText().find("must not be empty"), std::string::npos) << stderrText();
  }
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "no run started";
}

TEST_F(Runner, AFailedStateDumpExitsOne) {
  fs::create_directories(dir_ / "folder");
  for (const std::string& target :
       {std::string("/dev/full"), (dir_ / "folder").string(), (dir_ / "missing" / "d.json").string()}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(run("--frames 2 --dump-state " + target), 1);
    const std::string log = stderrText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(target + ": cannot write the state dump"), std::string::npos) << log;
  }
}

// Saved texts are the player's bytes; one that is not UTF-8 must not fail the dump.
TEST_F(Runner, StateDumpTakesSavedTextsThatAreNotUtf8) {
  ASSERT_EQ(run("--frames 1 --pref-text \"Name=$(printf '\\377\\376')\" --dump-state " +
                (dir_ / "d.json").string()),
            0)
      << stderrText();
  EXPECT_EQ(dump("d.json")["prefs"]["Name"], "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace sd
