#include "app/window/focus_hold.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sd
