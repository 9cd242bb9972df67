#pragma once
// The display the game draws to: its size in pixels and its orientation. The window client
// sets the size on every resize; headless runs keep 1280x720. The game is landscape only.
#include "platform/core/subsystem.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class World;

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown, AutoRotation };

class Screen : public Subsystem {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Sizes below one pixel are raised to one, so aspect ratios stay finite.
  void setSize(int width, int height);

  ScreenOrientation orientation() const { return orientation_; }
  void setOrientation(ScreenOrientation o) { orientation_ = o; }

  // The world's screen service, or a default 1280x720 screen when the host added none.
  static const Screen& of(const World& world);

 private:
  int width_ = 1280;
  int height_ = 720;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

}  // namespace sd
