#pragma once
#include <string>

#include "platform/ui/graphic.hpp"

namespace sd {

// A line or block of text in its rectangle. fontSize is in canvas units (it scales with the canvas).
class Text : public Graphic {
 public:
  static void describe(Describer<Text>& d);

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;

  bool fillDrawItem(UiDrawItem& item) const override;
};

}  // namespace sd
