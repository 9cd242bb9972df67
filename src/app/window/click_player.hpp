#pragma once
// Scripted clicks as the mouse makes them: the pointer moves there the frame before, then the
// button goes down on the click's frame and up on the next. (A warp in the same frame as the
// press could arrive after it, as a move, and hide the press from the UI.)
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/window/window_client.hpp"

namespace sd {

class ClickPlayer {
 public:
  ClickPlayer(std::vector<ScriptedClick> clicks, SDL_Window* window)
      : clicks_(std::move(clicks)), window_(window) {}
  // Before the events of `frame` are polled.
  void feed(int64_t frame);

 private:
  void push(Uint32 type, const ScriptedClick& c) const;

  std::vector<ScriptedClick> clicks_;
  SDL_Window* window_;
};

}  // namespace sd
