#pragma once
// Pictures of the UI. Pictures are content names; the window client loads them.
#include <string>

#include "platform/ui/graphic.hpp"

namespace sd {

// A sprite, tinted by its colour; a Filled image shows only its fill amount.
class Image : public Graphic {
 public:
  static void describe(Describer<Image>& d);

  std::string sprite;  // empty: a plain colour block
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1.
  void setFillAmount(float amount);

  bool fillDrawItem(UiDrawItem& item) const override;

 protected:
  void awake() override;

 private:
  float fillAmount_ = 1;
};

// A whole texture (downloaded pictures, render targets).
class RawImage : public Graphic {
 public:
  static void describe(Describer<RawImage>& d);

  std::string texture;

  bool fillDrawItem(UiDrawItem& item) const override;
};

}  // namespace sd
