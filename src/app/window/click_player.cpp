/*
 * Spreads each scripted click over three consecutive frames, so feed must see every frame number
 * once: a click on frame 10 warps the pointer at 9, pushes the press at 10 and the release at 11.
 */
#include "app/window/click_player.hpp"

namespace sd {

void ClickPlayer::feed(int64_t frame) {
  for (const ScriptedClick& c : clicks_) {
    if (c.frame == frame + 1)
      SDL_WarpMouseInWindow(window_, c.x, c.y);
    else if (c.frame == frame)
      push(SDL_MOUSEBUTTONDOWN, c);
    else if (c.frame + 1 == frame)
      push(SDL_MOUSEBUTTONUP, c);
  }
}

void ClickPlayer::push(Uint32 type, const ScriptedClick& c) const {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = c.x;
  e.button.y = c.y;
  SDL_PushEvent(&e);
}

}  // namespace sd
