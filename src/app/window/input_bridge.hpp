#pragma once
// SDL's devices into the game's input, under the names the input map uses:
// - keys by their SDL name in lower case ("w", "space", "left shift", "f9");
// - the left mouse button as finger 0, so on-screen joysticks and buttons work with a mouse;
// - touch-screen fingers as fingers 1 and up;
// - a game controller as the same key names (table in the .cpp) and its left stick as the
//   "Horizontal" and "Vertical" axes.
// Touch positions are screen pixels with the origin at the bottom left.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "app/window/game_window.hpp"
#include "platform/input/input.hpp"

namespace sd {

class InputBridge {
 public:
  explicit InputBridge(Input& input) : input_(input) {}
  ~InputBridge();
  InputBridge(const InputBridge&) = delete;
  InputBridge& operator=(const InputBridge&) = delete;

  // `pixelScale` converts window coordinates to the screen's (drawable) pixels.
  void setScreen(float pixelScale, PixelSize screen) {
    pixelScale_ = pixelScale;
    screen_ = screen;
  }
  // The developer object browser keeps the mouse or the keyboard while it is being used.
  void handle(const SDL_Event& e, bool uiHasMouse, bool uiHasKeyboard);
  // Focus went away: every held key and finger is let go, so nothing stays stuck down.
  void releaseAll();

 private:
  void key(SDL_Keycode sym, bool down);
  // Pixels from the top left, as SDL gives them.
  void touch(int finger, float pixelX, float pixelY, TouchPhase phase);
  void queueTouch(int finger, TouchPhase phase);
  void fingerEvent(const SDL_TouchFingerEvent& f, TouchPhase phase);
  void controllerButton(uint8_t button, bool down);
  void controllerAxis(uint8_t axis, int16_t value);

  Input& input_;
  float pixelScale_ = 1;
  PixelSize screen_{1280, 720};
  bool mouseDown_ = false;
  // Touch-screen fingers by SDL id; a slot's game finger id is its index + 1.
  static constexpr int kFingers = 10;
  // Where each game finger (0 is the mouse) last was, for its cancel when focus goes.
  std::array<Vec2, kFingers + 1> lastTouch_{};
  std::array<SDL_FingerID, kFingers> fingers_{};
  std::array<bool, kFingers> fingerUsed_{};
  int nextFinger_ = 0;
  std::array<SDL_GameController*, 4> controllers_{};
  // Held keys, so focus loss can release them (SDL sends no key-up to an unfocused window).
  static constexpr int kHeldKeys = 16;
  std::array<SDL_Keycode, kHeldKeys> heldKeys_{};
  int heldKeyCount_ = 0;
  uint32_t heldButtons_ = 0;  // controller buttons, one bit each
};

}  // namespace sd
