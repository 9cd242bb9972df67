#pragma once
// A screen-space overlay: the root of a UI tree, drawn over the 3D view. Its rectangle is the
// whole screen in a reference space: with scaleWithScreenSize the reference resolution is
// scaled to the screen, blending the width and height ratios by matchWidthOrHeight
// (0 follows the width, 1 the height) on a logarithmic scale, so a 1280x720 layout keeps its
// proportions on any landscape screen. Disabling the canvas hides its elements and stops
// their input; the objects keep running.
//
// A canvas nested under another UI element is laid out as an ordinary element of its
// parent; its enabled flag still shows and hides its subtree.
#include "platform/camera/rect.hpp"
#include "platform/core/component.hpp"

namespace sd {

class RectTransform;
class UiSystem;

class Canvas : public Component {
 public:
  static void describe(Describer<Canvas>& d);

  // Root canvases draw in increasing order, later ones over earlier ones (ties: enable order).
  int sortingOrder = 0;
  bool scaleWithScreenSize = true;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;

  // Screen pixels per canvas unit.
  float scaleFactor(Vec2 screen) const;
  // The screen in canvas units, around the centre.
  Rect rootRect(Vec2 screen) const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  UiSystem* ui_ = nullptr;
  RectTransform* rect_ = nullptr;
};

}  // namespace sd
