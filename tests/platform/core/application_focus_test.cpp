// The application's focus and pause: notifications to components at the start of the frame,
// and the world held at time scale 0 while the application is away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.1f;

class AwayProbe : public Component {
 public:
  std::vector<std::string> heard;
  float scaleWhenHeard = -1;

 protected:
  void onApplicationFocus(bool hasFocus) override {
    heard.push_back(hasFocus ? "focus" : "no focus");
    scaleWhenHeard = time().timeScale;
  }
  void onApplicationPause(bool paused) override {
    heard.push_back(paused ? "paused" : "back");
    scaleWhenHeard = time().timeScale;
  }
};

void raise(World& w, InputEvent::Kind kind, bool on) {
  InputEvent e;
  e.kind = kind;
  e.value = on ? 1.0f : 0.0f;
  w.input().queue(e);
}

TEST(ApplicationFocus, ComponentsHearChangesAndTheWorldIsHeldWhileAway) {
  World world;
  auto& probe = world.createObject("Probe").addComponent<AwayProbe>();
  auto& disabled = world.createObject("Disabled").addComponent<AwayProbe>();
  disabled.setEnabled(false);
  GameObject& hidden = world.createObject("Hidden");
  auto& inactive = hidden.addComponent<AwayProbe>();
  hidden.setActive(false);
  world.step(kDt);

  raise(world, InputEvent::Kind::Focus, false);
  world.step(kDt);
  EXPECT_EQ(probe.heard, std::vector<std::string>{"no focus"});
  EXPECT_EQ(probe.scaleWhenHeard, 1.0f) << "components hear it before the hold";
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_FALSE(world.applicationFocused());

  raise(world, InputEvent::Kind::Focus, false);  // no change: no news
  raise(world, InputEvent::Kind::Pause, true);   // then minimised
  world.step(kDt);
  raise(world, InputEvent::Kind::Focus, true);  // focus back, still in the background
  world.step(kDt);
  EXPECT_EQ(world.time().timeScale, 0.0f) << "held while in the background";
  raise(world, InputEvent::Kind::Pause, false);
  world.step(kDt);
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"no focus", "paused", "focus", "back"}));
  EXPECT_EQ(probe.scaleWhenHeard, 1.0f) << "the scale is given back before components hear of it";
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(disabled.heard.empty());
  EXPECT_TRUE(inactive.heard.empty());
}

// What the time scale is after the application goes away, the game (perhaps) sets a scale
// while it is held, and the application comes back.
TEST(ApplicationFocus, TheHoldGivesBackTheTimeScale) {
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
    World world;
    world.time().timeScale = c.before;
    raise(world, InputEvent::Kind::Focus, false);
    world.step(kDt);
    EXPECT_EQ(world.time().timeScale, 0) << c.what;
    if (c.setWhileHeld >= 0) world.time().timeScale = c.setWhileHeld;
    raise(world, InputEvent::Kind::Focus, true);
    world.step(kDt);
    EXPECT_FLOAT_EQ(world.time().timeScale, c.after) << c.what;
  }
  World world;
  world.time().timeScale = 0.5f;
  raise(world, InputEvent::Kind::Focus, true);
  world.step(kDt);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f) << "regaining a focus never lost changes nothing";
}

}  // namespace
}  // namespace sd
