/*
 * Clamps new screen sizes and looks up a world's screen; worlds without one share a single
 * constant fallback object.
 */
#include "platform/camera/screen.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace sd {

void Screen::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

const Screen& Screen::of(const World& world) {
  static const Screen fallback;
  const Screen* s = world.system<Screen>();
  return s ? *s : fallback;
}

}  // namespace sd
