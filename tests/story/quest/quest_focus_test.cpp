// Leaving the game during a level: the level's own rule opens the pause menu.
#include "level_fixture.hpp"

namespace sd::test {
namespace {

class QuestFocus : public StoryTest {};

void away(Level& l, InputEvent::Kind kind, bool on) {
  InputEvent e;
  e.kind = kind;
  e.value = on ? 1.0f : 0.0f;
  l.world.input().queue(e);
  l.frame();
}

// Losing the focus (or going to the background) during play opens the pause menu, which stays
// when the game comes back; outside play the world is only held and given back.
TEST_F(QuestFocus, PlayPausesAndEverythingElseIsOnlyHeld) {
  struct Case {
    const char* what;
    InputEvent::Kind kind;
    bool playing;  // past the information box
    float scale;   // set just before leaving
    bool menuOpened;
    float scaleBack;
  };
  const Case cases[] = {
      {"focus lost in play", InputEvent::Kind::Focus, true, 1, true, 0},
      {"to the background in play", InputEvent::Kind::Pause, true, 1, true, 0},
      {"in the slow motion of a finisher", InputEvent::Kind::Focus, true, 0.4f, true, 0},
      {"already paused by a panel", InputEvent::Kind::Focus, true, 0, false, 0},
      {"during the opening cut-scene", InputEvent::Kind::Focus, false, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l(std::vector<QuestDef>(10, QuestDef{"A level", {{"Thug", 1}}}), 2);
    if (c.playing)
      l.startPlay();
    else
      l.run(1);
    l.qm->startQuest = c.playing;
    l.world.time().timeScale = c.scale;
    away(l, c.kind, c.kind == InputEvent::Kind::Pause);
    EXPECT_EQ(l.qm->showWindow, c.menuOpened);
    EXPECT_EQ(l.pauseWindow->gameObject().activeSelf(), c.menuOpened);
    EXPECT_EQ(l.world.time().timeScale, 0.0f) << "held while away";
    away(l, c.kind, c.kind != InputEvent::Kind::Pause);
    EXPECT_EQ(l.world.time().timeScale, c.scaleBack);
  }
}

// The level's own screens are not covered by a pause menu whose Resume would give the world
// back at full speed behind them: away, the world is only held, and it comes back as it was.
TEST_F(QuestFocus, TheLevelsOwnScreensAreOnlyHeld) {
  struct Case {
    const char* what;
    int screen;  // 0 the information box, 1 a failure on its way to its screen, 2 the game-over screen
  };
  for (const Case c :
       {Case{"the information box", 0}, Case{"a failure's delay", 1}, Case{"the game-over screen", 2}}) {
    SCOPED_TRACE(c.what);
    Level l(std::vector<QuestDef>(10, QuestDef{"A level", {{"Thug", 1}}}), 2);
    if (c.screen == 0) {
      l.run(kCutsceneSeconds + 0.2);
      ASSERT_TRUE(l.infoBox->gameObject().activeSelf());
      l.qm->startQuest = true;
    } else {
      l.startPlay();
      l.qm->GameOver();
      if (c.screen == 2) l.run(3.2);
    }
    const float before = l.world.time().timeScale;
    ASSERT_NE(before, 0.0f);
    away(l, InputEvent::Kind::Focus, false);
    EXPECT_FALSE(l.qm->showWindow);
    EXPECT_FALSE(l.pauseWindow->gameObject().activeSelf());
    EXPECT_EQ(l.world.time().timeScale, 0.0f) << "held while away";
    away(l, InputEvent::Kind::Focus, true);
    EXPECT_EQ(l.world.time().timeScale, before);
    if (c.screen == 2) EXPECT_TRUE(l.gameOver->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace sd::test
