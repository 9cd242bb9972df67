#include "app/window/focus_hold.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"

namespace sd {
namespace {

// What the time scale is after the window loses focus, the game (perhaps) sets a scale while
// it is held, and the focus comes back.
TEST(FocusHold, HoldsAndGivesBackTheTimeScale) {
  struct Case {
    const char* what;
    float before;
    float setWhileHeld;  // negative: the game sets nothing
    float after;
  };
  const Case cases[] = {
      {"playing", 1, -1, 1},
      {"slow motion", 0.4f, -1, 0.4f},
      {"already paused by the game", 0, -1, 0},
      {"the game paused it meanwhile", 1, 0, 1},
      {"the game set its own scale meanwhile", 1, 0.001f, 0.001f},
  };
  for (const Case& c : cases) {
    Time t;
    t.timeScale = c.before;
    FocusHold hold;
    hold.hold(t);
    EXPECT_EQ(t.timeScale, 0) << c.what;
    hold.hold(t);  // focus lost, then minimised: one hold
    if (c.setWhileHeld >= 0) t.timeScale = c.setWhileHeld;
    hold.release(t);
    EXPECT_FLOAT_EQ(t.timeScale, c.after) << c.what;
    EXPECT_FALSE(hold.held());
  }
  Time t;
  t.timeScale = 0.5f;
  FocusHold never;
  never.release(t);
  EXPECT_FLOAT_EQ(t.timeScale, 0.5f) << "regaining a focus never lost changes nothing";
}

// Losing the focus during play opens the level's pause menu (and stays paused when the focus
// returns); outside play the game is only held.
TEST(FocusLoss, PausesALevelInPlayAndHoldsEverythingElse) {
  struct Case {
    const char* what;
    bool level, started;
    float scale;
    bool menuOpened;
    float scaleWhileAway, scaleBack;
  };
  const Case cases[] = {
      {"level in play", true, true, 1, true, 0, 0},
      {"level in its introduction", true, false, 1, false, 0, 1},
      {"level already paused", true, true, 0, false, 0, 0},
      {"no level (menus)", false, false, 1, false, 0, 1},
  };
  for (const Case& c : cases) {
    World world;
    QuestManager* qm = nullptr;
    if (c.level) {
      GameObject& controller = world.createObject("Controller");
      controller.addComponent<Quests>();
      qm = &controller.addComponent<QuestManager>();
      GameObject& pause = world.createObject("Pause");
      pause.setActive(false);
      qm->pauseWindow = &pause.addComponent<Image>();
      qm->startQuest = c.started;
    }
    world.time().timeScale = c.scale;
    FocusHold hold;
    holdForFocusLoss(world, hold);
    EXPECT_EQ(qm && qm->showWindow, c.menuOpened) << c.what;
    EXPECT_EQ(world.time().timeScale, c.scaleWhileAway) << c.what;
    hold.release(world.time());
    EXPECT_EQ(world.time().timeScale, c.scaleBack) << c.what;
  }
}

}  // namespace
}  // namespace sd
