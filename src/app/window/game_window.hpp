#pragma once
// The SDL window with its OpenGL 3.3 core context. Landscape and resizable; the drawable size
// is what the renderer and the UI layout use (it differs from the window size on HiDPI).
#include <SDL.h>

#include <memory>
#include <string>

namespace sd {

struct PixelSize {
  int width = 0, height = 0;
};

class GameWindow {
 public:
  // Null when no window can be opened here (no display, or no GL 3.3); `why` says why.
  static std::unique_ptr<GameWindow> open(int width, int height, bool vsync, std::string& why);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  SDL_GLContext context() const { return context_; }
  PixelSize drawableSize() const;
  // Drawable pixels per window coordinate: mouse and touch events come in window coordinates.
  float pixelScale() const;
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  GameWindow(SDL_Window* w, SDL_GLContext c) : window_(w), context_(c) {}
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace sd
