// Leaving a level: once per screen however often its buttons are tapped, and the story position
// kept within the ten story levels and free roam.
#include <limits>

#include "level_fixture.hpp"

namespace sd::test {
namespace {

std::vector<QuestDef> levels() { return std::vector<QuestDef>(11, QuestDef{"A level", {{"Thug", 1}}}); }

// A button of `panel` that runs `op` of the controller, as the scene binds it.
Handle<Button> buttonOn(Level& l, Image* panel, void (QuestManager::*op)()) {
  auto& o = l.world.createObject("Button");
  o.transform().setParent(&panel->transform(), false);
  auto& b = o.addComponent<Button>();
  QuestManager* qm = l.qm;
  b.onClick.addListener([qm, op] { (qm->*op)(); });
  return &b;
}

class LevelExits : public StoryTest {};

TEST_F(LevelExits, ADoubleTapLeavesTheLevelOnce) {
  enum class Screen { SuccessHome, SkipWatch, SuccessNext };
  struct Case {
    const char* what;
    Screen screen;
    bool sameFrame;
  };
  for (const Case& c : {Case{"Home of the success screen, one frame", Screen::SuccessHome, true},
                        Case{"Home of the success screen, two frames", Screen::SuccessHome, false},
                        Case{"watch of the skip offer, one frame", Screen::SkipWatch, true},
                        Case{"watch of the skip offer, two frames", Screen::SkipWatch, false},
                        Case{"Next of the success screen, one frame", Screen::SuccessNext, true},
                        Case{"Next of the success screen, two frames", Screen::SuccessNext, false}}) {
    SCOPED_TRACE(c.what);
    Level l(levels(), 3);
    l.world.prefs().setInt("SavedQuest", 3);
    l.world.prefs().setInt("TotalScore", 50);
    Handle<Button> tap;
    l.startPlay();
    switch (c.screen) {
      case Screen::SuccessHome:
      case Screen::SuccessNext:
        tap = buttonOn(l, l.successBox,
                       c.screen == Screen::SuccessHome ? &QuestManager::HomeSuccess
                                                       : &QuestManager::hideSuccessStartNext);
        l.winToSuccessScreen();
        break;
      case Screen::SkipWatch:
        tap = buttonOn(l, l.skipWindow, &QuestManager::SkipWatchVideo);
        QuestManager::skipvalue(l.world) = 1;
        l.qm->GameOver();
        ASSERT_TRUE(l.skipWindow->gameObject().activeSelf());
        break;
    }
    ASSERT_TRUE(tap->click());
    if (!c.sameFrame) l.frame();
    if (Button* b = tap.get()) b->click();  // the second tap, if the button is still there
    l.frame();
    EXPECT_EQ(l.pref("Quest"), 4) << "one level further";
    EXPECT_EQ(l.pref("SavedQuest"), 4);
    EXPECT_EQ(l.pref("TotalScore"), 350) << "paid once";
    EXPECT_EQ(l.activeScene(), c.screen == Screen::SuccessHome ? "MainMenu" : "CrazyLevelScene");
  }
}

TEST_F(LevelExits, TheSkipOfferInFreeRoamKeepsFreeRoam) {
  Level l(levels(), 10);
  l.world.prefs().setInt("SavedQuest", 10);
  l.run(5);  // the four-second introduction
  l.qm->StartOk();
  QuestManager::skipvalue(l.world) = 1;
  l.qm->GameOver();
  ASSERT_TRUE(l.skipWindow->gameObject().activeSelf());
  l.qm->SkipWatchVideo();
  EXPECT_EQ(l.pref("Quest"), 10);
  EXPECT_EQ(l.pref("SavedQuest"), 10);
  l.frame();

  // The next start of the level scene is free roam again, not the closing message.
  Level next(levels(), l.pref("Quest"), &l.world);
  next.run(5);
  EXPECT_EQ(next.qm->questId, 10);
  EXPECT_TRUE(next.infoBox->gameObject().activeSelf()) << "free roam's introduction ended in its box";
  EXPECT_NE(Level::textOf(next.banner), "Game Completed !");
}

TEST_F(LevelExits, LevelNumbersOfEventsDoNotOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  Level l(levels(), kMax);  // a store holding "Quest" at the 32-bit limit
  l.frame();
  l.qm->StartOk();
  l.qm->questSuccessfull();
  EXPECT_EQ(l.events("start level2147483648"), 1);
  EXPECT_EQ(l.events("level success2147483648"), 1);
  EXPECT_EQ(l.events("Story_Mode_Level", "Start"), 1);
  l.qm->Restart();
  EXPECT_EQ(l.events("restart level2147483648"), 1);
  for (const auto& e : l.analytics->events())
    EXPECT_EQ(e.name.find('-'), std::string::npos) << "no wrapped, negative number: " << e.name;
}

}  // namespace
}  // namespace sd::test
