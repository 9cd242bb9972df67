// The content generators: the same seed gives the same files, and the committed content is
// what the generators make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sd {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons are byte for byte, line endings included. A file that cannot be
// opened gives an empty string, so a missing file differs from one with content.
std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Generators : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("stardom-generators-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs a generator of scripts/content/ into `out`; true when it succeeded.
  bool run(const std::string& script, const std::string& args, const fs::path& out) {
    // The script path is relative, so the tests must run from the repository root. Both output
    // streams go to log.txt, which each run overwrites: the log read after a failed run is that
    // run's own.
    const std::string cmd = "python3 scripts/content/" + script + " " + args + " --out " + out.string() +
                            " >" + (dir_ / "log.txt").string() + " 2>&1";
    return std::system(cmd.c_str()) == 0;
  }
  fs::path dir_;
};

TEST_F(Generators, TheMainSceneIsTheSameForTheSameSeedAndIsWhatIsCommitted) {
  // Here the output path names a single file; the generators run by the other tests get a folder.
  ASSERT_TRUE(run("make_main_scene.py", "", dir_ / "a.json")) << read(dir_ / "log.txt");
  ASSERT_TRUE(run("make_main_scene.py", "", dir_ / "b.json")) << read(dir_ / "log.txt");
  const std::string shipped = read(dir_ / "a.json");
  EXPECT_EQ(shipped, read(dir_ / "b.json"));
  // Comparing inside EXPECT_TRUE keeps a failure down to the message, where EXPECT_EQ would print
  // the contents of both scenes.
  EXPECT_TRUE(shipped == read("content/scenes/MainScene.json"))
      << "content/scenes/MainScene.json differs from its generator's output: run "
         "python3 scripts/content/make_main_scene.py and commit the result";

  // Two runs with seed 7 must agree with each other and differ from the default output. Without
  // the second check, a generator that ignored its seed would pass.
  ASSERT_TRUE(run("make_main_scene.py", "--seed 7", dir_ / "c.json")) << read(dir_ / "log.txt");
  ASSERT_TRUE(run("make_main_scene.py", "--seed 7", dir_ / "d.json")) << read(dir_ / "log.txt");
  EXPECT_EQ(read(dir_ / "c.json"), read(dir_ / "d.json"));
  EXPECT_NE(read(dir_ / "c.json"), shipped) << "the seed changes the city";
}

TEST_F(Generators, TheFiguresAreWhatIsCommitted) {
  ASSERT_TRUE(run("make_figures.py", "", dir_ / "figures")) << read(dir_ / "log.txt");
  for (const char* file : {"models.json", "clips.json"})
    EXPECT_TRUE(read(dir_ / "figures" / file) == read(fs::path("content/figures") / file))
        << "content/figures/" << file << " differs from its generator's output: run "
        << "python3 scripts/content/make_figures.py and commit the result";
}

TEST_F(Generators, TheHudPicturesAreWhatIsCommitted) {
  ASSERT_TRUE(run("make_hud_pictures.py", "", dir_ / "pictures")) << read(dir_ / "log.txt");
  int pictures = 0;
  // The loop walks what the generator wrote, so a new picture is compared without being listed
  // here. A committed picture that this generator does not write is not looked at.
  for (const auto& e : fs::directory_iterator(dir_ / "pictures")) {
    ++pictures;
    const fs::path shipped = fs::path("content/pictures") / e.path().filename();
    EXPECT_TRUE(read(e.path()) == read(shipped))
        << shipped.string() << " differs from its generator's output: run "
        << "python3 scripts/content/make_hud_pictures.py and commit the result";
  }
  // With an empty output folder the loop would compare nothing and pass, so at least one picture
  // is required.
  EXPECT_GT(pictures, 0);
}

TEST_F(Generators, TheMenuScenesAndTheirPicturesAreWhatIsCommitted) {
  struct Output {
    const char* script;
    const char* folder;
    std::vector<const char*> files;
  };
  const Output outputs[] = {
      {"make_menu_scenes.py",
       "content/scenes",
       {"Splash.json", "MainMenu.json", "PlayerSelection.json", "CrazyLevelScene.json", "Loading.json"}},
      {"make_menu_pictures.py",
       "content/pictures",
       {"level_open.png", "level_free.png", "lock.png", "coin.png", "chest.png", "logo.png",
        "loading_first.png", "loading_second.png"}},
  };
  for (const Output& o : outputs) {
    // Each script writes to a folder named after itself, such as make_menu_scenes.py under the
    // temporary folder, so the two outputs stay apart.
    const fs::path out = dir_ / o.script;
    ASSERT_TRUE(run(o.script, "", out)) << read(dir_ / "log.txt");
    for (const char* f : o.files)
      EXPECT_TRUE(read(out / f) == read(fs::path(o.folder) / f))
          << o.folder << "/" << f << " differs from its generator's output: run python3 scripts/content/"
          << o.script << " and commit the result";
  }
}

TEST_F(Generators, TheSkinPicturesAreWhatIsCommitted) {
  ASSERT_TRUE(run("make_skins.py", "", dir_ / "skins")) << read(dir_ / "log.txt");
  // Only these three names are compared; another file the script writes would go unnoticed until
  // it is added here.
  for (const char* file : {"skin0.png", "skin1.png", "skin2.png"})
    EXPECT_TRUE(read(dir_ / "skins" / file) == read(fs::path("content/pictures") / file))
        << "content/pictures/" << file << " differs from its generator's output: run "
        << "python3 scripts/content/make_skins.py and commit the result";
}

}  // namespace
}  // namespace sd
