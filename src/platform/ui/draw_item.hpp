#pragma once
// What the window client draws for the UI: one item per visible graphic, in drawing order.
#include <string>

#include "platform/camera/rect.hpp"
#include "platform/core/enum_codec.hpp"

namespace sd {

class GameObject;

enum class ImageType { Simple, Sliced, Tiled, Filled };
SD_NAMED_ENUM(ImageType, "Simple", "Sliced", "Tiled", "Filled");

// How a Filled image shows its fill amount. Origins: Horizontal 0 left, 1 right; Vertical 0
// bottom, 1 top; radial fills start at origin 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
SD_NAMED_ENUM(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
SD_NAMED_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

struct UiDrawItem {
  enum class Kind : uint8_t { Image, RawImage, Text };
  Kind kind = Kind::Image;
  // Screen pixels with the origin at the top left, like the immediate-mode GUI's rectangles.
  Rect rect;
  Rect clip;  // draw only inside (a scroll view's area, else the screen)
  Color color;
  // Image: sprite content name; RawImage: texture content name. Empty: a plain colour block.
  const std::string* picture = nullptr;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1, for Filled images
  // Text: the string, its size in screen pixels and its place in the rectangle.
  const std::string* text = nullptr;
  float fontPixels = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  const GameObject* object = nullptr;
};

}  // namespace sd
