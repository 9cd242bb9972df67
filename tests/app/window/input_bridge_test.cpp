/*
 * Feeds hand-made SDL events to an InputBridge and reads the outcome from the Input it was built
 * on. Handled events become visible at the next newFrame, so each check follows one, and events
 * handled between two calls show up in the same frame. The two flags of handle say that the mouse,
 * then the keyboard, is taken by something other than the game.
 */
#include "app/window/input_bridge.hpp"

#include <gtest/gtest.h>

namespace sd {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL_Event is a union, so only the member that belongs to the type is filled. The default xrel of
// 1 makes a motion count as real movement.
SDL_Event mouseEvent(Uint32 type, int x, int y, int xrel = 1, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// Keys reach the game under the names the input map and the game's code use.
TEST(InputBridge, KeysByTheirLowerCaseNames) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_w, "w"},          {SDLK_SPACE, "space"},   {SDLK_LSHIFT, "left shift"},
      {SDLK_F9, "f9"},        {SDLK_m, "m"},           {SDLK_p, "p"},
      {SDLK_c, "c"},          {SDLK_ESCAPE, "escape"}, {SDLK_UP, "up"},
      {SDLK_RETURN, "return"}};
  // A fresh Input and bridge for each key, so that no held state carries over to the next name.
  for (const auto& [sym, name] : keys) {
    Input input;
    InputBridge bridge(input);
    bridge.handle(keyEvent(SDL_KEYDOWN, sym), false, false);
    bridge.handle(keyEvent(SDL_KEYDOWN, sym, true), false, false);  // auto-repeat is not a new press
    input.newFrame();
    EXPECT_TRUE(input.getKeyDown(name)) << name;
    input.newFrame();
    EXPECT_TRUE(input.getKey(name)) << name;
    EXPECT_FALSE(input.getKeyDown(name)) << name;
    // The keyboard is marked as taken here, as if the object browser opened while the key was
    // down; were the release dropped, the key would stay held.
    bridge.handle(keyEvent(SDL_KEYUP, sym), false, true);  // a release always arrives
    input.newFrame();
    EXPECT_TRUE(input.getKeyUp(name)) << name;
  }
  Input input;
  InputBridge bridge(input);
  bridge.handle(keyEvent(SDL_KEYDOWN, SDLK_w), false, true);
  input.newFrame();
  EXPECT_FALSE(input.getKey("w")) << "typing into the object browser does not move the player";
}

// The mouse is finger 0, in screen pixels from the bottom left (drawable pixels on HiDPI).
TEST(InputBridge, MouseAsAFinger) {
  Input input;
  InputBridge bridge(input);
  // Two drawable pixels per window unit: the press at (100, 50) from the top left becomes x = 200,
  // y = 1440 - 100 = 1340.
  bridge.setScreen(2, {2560, 1440});
  bridge.handle(mouseEvent(SDL_MOUSEMOTION, 10, 10), false, false);
  input.newFrame();
  EXPECT_EQ(input.touchCount(), 0) << "a mouse that is not pressed does not touch";

  bridge.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 50), false, false);
  input.newFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, (Vec2{200, 1340}));

  bridge.handle(mouseEvent(SDL_MOUSEMOTION, 100, 50, 0), false, false);  // a warp to where it is
  input.newFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
  // Ten units right and ten up in the window, doubled; the flipped y axis turns the falling y into
  // a positive delta.
  bridge.handle(mouseEvent(SDL_MOUSEMOTION, 110, 40), false, false);
  input.newFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{20, 20}));
  bridge.handle(mouseEvent(SDL_MOUSEBUTTONUP, 110, 40), false, false);
  input.newFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  input.newFrame();
  EXPECT_EQ(input.touchCount(), 0);

  // The first press is refused because the mouse is taken, the second by its device id alone, with
  // neither flag set.
  bridge.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 5, 5), true, false);
  bridge.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 5, 5, 1, SDL_TOUCH_MOUSEID), false, false);
  input.newFrame();
  EXPECT_EQ(input.touchCount(), 0)
      << "clicks on the object browser and mouse copies of touches are not fingers";
}

// SDL's finger ids are arbitrary, so the bridge hands out its own small numbers, leaving 0 to the
// mouse.
TEST(InputBridge, TouchScreenFingersFromOne) {
  Input input;
  InputBridge bridge(input);
  bridge.setScreen(1, {1280, 720});
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  bridge.handle(e, false, false);
  e.tfinger.fingerId = 91;
  bridge.handle(e, false, false);
  input.newFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 1);
  EXPECT_EQ(input.touch(1).fingerId, 2);
  // Finger coordinates are fractions of the window from the top left: 0.5 * 1280 = 640 and (1 -
  // 0.25) * 720 = 540.
  EXPECT_EQ(input.touch(0).position, (Vec2{640, 540}));
  // Lift and landing fall in one frame. The ended touch still shows as finger 1 and the other
  // holds 2, so the new one must get 3; sharing a number would blur two touches into one.
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  bridge.handle(e, false, false);
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 12;
  bridge.handle(e, false, false);
  input.newFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended) << "a finger lifted in the frame a new one lands";
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.touch(2).fingerId, 3) << "the new finger does not take the lifted one's number";
}

// Stick values are scaled to -1..1, so 16384 reads as about 0.5. SDL's vertical axis is negative
// when pushed away, and the bridge flips it to give +1.
TEST(InputBridge, ControllerAsKeysAndSticks) {
  Input input;
  InputBridge bridge(input);
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  bridge.handle(e, false, false);
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = 16384;
  bridge.handle(e, false, false);
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = -32767;  // pushed away from the player
  bridge.handle(e, false, false);
  input.newFrame();
  EXPECT_TRUE(input.getKeyDown("space"));
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-3f);
  EXPECT_NEAR(input.getAxis("Vertical"), 1.0f, 1e-3f);
  // About 0.09 of the full range falls in the dead zone and must read as exactly 0, or a stick at
  // rest would make the player drift.
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = 3000;  // resting near the centre
  bridge.handle(e, false, false);
  input.newFrame();
  EXPECT_EQ(input.getAxis("Horizontal"), 0);
}

TEST(InputBridge, FocusLossLetsGoOfEverything) {
  Input input;
  InputBridge bridge(input);
  bridge.setScreen(1, {1280, 720});
  bridge.handle(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT), false, false);
  bridge.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 300, 200), false, false);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  bridge.handle(b, false, false);
  input.newFrame();
  ASSERT_TRUE(input.getKey("left shift"));
  // The releases also wait for the next newFrame. The touch ends as Canceled rather than Ended, so
  // it can be told from a finger lifted on purpose.
  bridge.releaseAll();
  input.newFrame();
  EXPECT_FALSE(input.getKey("left shift"));
  EXPECT_TRUE(input.getKeyUp("left shift"));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.touch(0).position, (Vec2{300, 520})) << "cancelled where it was";
  // The real key-up can still arrive after the focus loss; the key is no longer held by then, so
  // it must not raise getKeyUp again.
  bridge.handle(keyEvent(SDL_KEYUP, SDLK_LSHIFT), false, false);
  input.newFrame();
  EXPECT_FALSE(input.getKeyUp("left shift")) << "the late release is not a second one";
}

}  // namespace
}  // namespace sd
