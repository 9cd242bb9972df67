// The level select and the small screens around it: locks by "SavedQuest", the choice of a
// level, the loading scene, the splash, the leftover GameManager.
#include "menu_fixture.hpp"
#include "menus/loading_screens.hpp"
#include "platform/ui/slider.hpp"
#include "story/cl_manager.hpp"
#include "story/cl_progress.hpp"

namespace sd::test {
namespace {

// Drives the level select and its neighbouring screens through the scenes, clicks and preferences
// of MenuTest. Progress goes in as the "Quest" and "SavedQuest" preferences; a test then opens a
// scene, runs a frame so that its components start, and reads back pictures, labels, events and
// the active scene. CLProgress, `loadingscene` and GameManager are also tested on bare objects,
// with their fields filled by hand. The unreadable city uses a plain World instead, because it
// needs a scene folder of its own.
class LevelSelect : public MenuTest {
 protected:
  // Indices count from 0 but the objects' names from 1, so entry(3) is Level4; index 10 is the
  // free roam entry.
  std::string entry(int i) {
    return i == 10 ? "LevelCanvas/Levels/FreeRoam" : "LevelCanvas/Levels/Level" + std::to_string(i + 1);
  }
  std::string picture(int i) { return at(entry(i))->getComponent<Image>()->sprite; }
  bool labelShown(int i) { return at(entry(i) + "/Number")->activeSelf(); }
};

TEST_F(LevelSelect, EntriesOpenUpToTheSavedLevel) {
  struct Case {
    int saved;
    int open;  // entries 0..open-1 open
  };
  // One more entry is open than the saved number: 0 opens the first, 4 opens five, 10 opens all
  // eleven with free roam.
  for (const Case c : {Case{0, 1}, Case{4, 5}, Case{10, 11}}) {
    setPref("SavedQuest", c.saved);
    open("CrazyLevelScene");
    frames(1);
    // The scene is opened again for each case, so the instance must be the manager of the present
    // scene and not one left from the case before.
    EXPECT_EQ(CLManager::instance(world), find<CLManager>());
    for (int i = 0; i <= 10; ++i) {
      const bool isOpen = i < c.open;
      EXPECT_EQ(picture(i), isOpen ? (i == 10 ? "level_free" : "level_open") : "lock") << c.saved << " " << i;
      EXPECT_EQ(labelShown(i), isOpen) << c.saved << " " << i;
    }
  }
}

TEST_F(LevelSelect, ALockedTapOnlyLogsAndAnOpenOneLoadsTheLevel) {
  setPref("Quest", 0);
  open("CrazyLevelScene");
  frames(1);
  {
    log::Capture logged;
    ASSERT_TRUE(click(entry(3)));
    // Entry 3 is Level4, yet the event names level 1: its number is "Quest" + 1, here 0 + 1, and
    // not the tapped entry.
    EXPECT_TRUE(logged.contains("Level locked"));
  }
  EXPECT_EQ(events("Level1selected"), 1) << "the event is sent before the lock test";
  EXPECT_EQ(pref("Quest"), 0);
  // Gives a wrongly started load a frame to show itself.
  frames(1);
  EXPECT_EQ(activeScene(), "CrazyLevelScene");

  // With "Quest" 6 the event names level 7, whichever entry is chosen.
  setPref("Quest", 6);
  // Raised while the scene is already open; the tap on entry 2 is accepted without loading the
  // scene again, and stores 2 as "Quest".
  setPref("SavedQuest", 10);
  ASSERT_TRUE(click(entry(2)));
  EXPECT_EQ(events("Level7selected"), 1);
  EXPECT_EQ(pref("Quest"), 2);
  EXPECT_EQ(activeScene(), "Loading");
}

TEST_F(LevelSelect, CompletingAnEarlierLevelKeepsTheUnlockedOnes) {
  GameObject& o = world.createObject("Progress");
  auto& progress = o.addComponent<CLProgress>();
  setPref("SavedQuest", 7);
  // Completing 4 moves "Quest" to 5, but "SavedQuest" keeps the larger 7. Completing 9 gives 10,
  // which is above 7 and so is saved.
  progress.updateLevel("Quest", 4);
  EXPECT_EQ(pref("Quest"), 5);
  EXPECT_EQ(pref("SavedQuest"), 7);
  log::Capture logged;
  progress.updateLevel("Quest", 9);
  EXPECT_EQ(pref("SavedQuest"), 10);
  EXPECT_TRUE(logged.contains("Proceed to level : 10"));
}

TEST_F(LevelSelect, TheLoadingBarFollowsTheLoadAndSwapsThePictureAt40Percent) {
  GameObject& o = world.createObject("Loader");
  auto& loader = o.addComponent<loadingscene>();
  GameObject& bar = world.createObject("Bar");
  auto& slider = bar.addComponent<Slider>();
  GameObject& back = world.createObject("Back");
  auto& picture = back.addComponent<Image>();
  picture.sprite = "loading_first";
  loader.progressSlider = &slider;
  loader.panel = &picture;
  loader.loadingSecondImage = "loading_second";
  struct Step {
    float load, bar;
    const char* picture;
  };
  // The bar shows load / 0.9, at most 1: 0.18 gives 0.2, 0.36 gives 0.4, and both 0.9 and 1 give a
  // full bar. The picture changes at 0.4 of the bar, not of the load, and stays changed.
  const Step steps[] = {{0.18f, 0.2f, "loading_first"},
                        {0.36f, 0.4f, "loading_second"},
                        {0.9f, 1, "loading_second"},
                        {1, 1, "loading_second"}};
  for (const Step& s : steps) {
    loader.showProgress(s.load);
    EXPECT_NEAR(slider.value(), s.bar, 1e-5) << s.load;
    EXPECT_EQ(picture.sprite, s.picture) << s.load;
  }
}

TEST_F(LevelSelect, TheLoadingSceneBringsTheCityInBehindItsScreen) {
  open("Loading");
  frames(1);
  EXPECT_TRUE(shown("LoadingCanvas/LoadingScreen"));
  // Stops as soon as the screen hides; the limit of 600 frames turns a load that never ends into a
  // failed check instead of a hang.
  for (int i = 0; i < 600 && shown("LoadingCanvas/LoadingScreen"); ++i) frames(1);
  EXPECT_FALSE(shown("LoadingCanvas/LoadingScreen"));
  ASSERT_NE(world.scenes().sceneByName("MainScene"), nullptr);
  EXPECT_NE(world.scenes().sceneByName("Loading"), nullptr) << "the loading scene stays open";
  // The screen is hidden by now, but its children can still be looked up and hold their last
  // values.
  EXPECT_EQ(at("LoadingCanvas/LoadingScreen/Background")->getComponent<Image>()->sprite, "loading_second");
  EXPECT_FLOAT_EQ(at("LoadingCanvas/LoadingScreen/Progress")->getComponent<Slider>()->value(), 1);
}

// A city file that cannot be read (tests/fixtures/menus/no_city: its MainScene is cut short)
// would leave an empty bar up for good; the player is sent back to the main menu instead.
TEST(LoadingScreen, ACityThatCannotLoadSendsThePlayerBackToTheMainMenu) {
  // Set up before the world, so that messages from the very first load are captured too.
  log::Capture logged;
  World world(WorldConfig{"tests/fixtures/menus/no_city"});
  ASSERT_NE(world.scenes().loadNow("Loading"), nullptr);
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_EQ(world.scenes().activeScene()->name(), "MainMenu");
  // An object of the menu scene, so its contents were loaded and not just its name made active.
  EXPECT_NE(world.findByPath("MenuMarker"), nullptr);
  // Unlike after a successful load, the loading scene is closed here.
  EXPECT_EQ(world.scenes().sceneByName("Loading"), nullptr);
  EXPECT_TRUE(logged.contains("loading: 'MainScene' cannot be loaded; back to the main menu"));
}

TEST_F(LevelSelect, TheSplashFillsFadesAndGoesOnToTheMainMenu) {
  open("Splash");
  frames(1);
  auto* logo = at("SplashCanvas/Logo")->getComponent<Image>();
  EXPECT_NEAR(logo->fillAmount(), 0.01f, 1e-4);
  // Frame 99 in all: the logo fills by 0.01 a frame, so it is nearly full and has not begun to
  // fade visibly.
  frames(98);
  EXPECT_NEAR(logo->color.a, 1.0f, 0.02f);
  EXPECT_EQ(activeScene(), "Splash");
  for (int i = 0; i < 150 && activeScene() == "Splash"; ++i) frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
  // Filling and fading one after the other take about 200 frames; a splash that left early would
  // fall short of 190.
  EXPECT_GT(world.time().frameCount, 190u) << "about 100 frames in, about 100 out";
}

TEST_F(LevelSelect, TheLeftoverGameManagerActsOnlyWhenItsDeathCounterIsTwo) {
  GameObject& o = world.createObject("GameManager");
  GameObject& enemies = world.createObject("Enemies");
  GameObject& instruct = world.createObject("Instruct");
  GameObject& congo = world.createObject("Congo");
  GameObject& player = world.createObject("Player");
  enemies.setActive(false);
  instruct.setActive(false);
  congo.setActive(false);
  // The height 2 differs from the other coordinates, so the check after the move shows that only x
  // and z are replaced.
  player.transform().setPosition({1, 2, 3});
  auto& gm = o.addComponent<GameManager>();
  gm.firstLevelEnemy = &enemies;
  gm.instructPanel = &instruct;
  gm.congoPanel = &congo;
  gm.player = &player;
  // One short of the count that triggers the manager. The enemies are switched on regardless,
  // while the panel and "Quest" must stay as they are.
  gm.countDeath = 1;
  frames(2);
  EXPECT_TRUE(enemies.activeSelf()) << "its first level's enemies";
  EXPECT_FALSE(instruct.activeSelf());
  // A value the manager would overwrite with 1, so it shows whether the manager has acted.
  setPref("Quest", 4);
  frames(1);
  EXPECT_EQ(pref("Quest"), 4);
  gm.countDeath = 2;
  frames(1);
  EXPECT_EQ(pref("Quest"), 1);
  EXPECT_TRUE(instruct.activeSelf());
  EXPECT_TRUE(congo.activeSelf());
  EXPECT_EQ(player.transform().position(), Vec3(429, 2, 571));
  // The flag is cleared by the move. The death counter is still 2 in the next frame, so without it
  // the player would be put back there each frame.
  EXPECT_FALSE(gm.changePosition);
  player.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_EQ(player.transform().position(), Vec3(0, 0, 0)) << "moved once";
  // The handlers are called directly, with no frame in between: pausing stops the time scale, and
  // starting restores it and closes the panel.
  gm.OnPause();
  EXPECT_EQ(world.time().timeScale, 0);
  gm.OnStart();
  EXPECT_EQ(world.time().timeScale, 1);
  EXPECT_FALSE(congo.activeSelf());
}

}  // namespace
}  // namespace sd::test
