/*
 * Describes a text component and fills its draw item.
 */
#include "platform/ui/text.hpp"

#include "platform/core/reflect.hpp"

namespace sd {

void Text::describe(Describer<Text>& d) {
  d.inherit<Graphic>();
  SD_FIELD(d, text);
  SD_FIELD(d, fontSize);
  SD_FIELD(d, alignment);
}
SD_REGISTER_COMPONENT(Text);

bool Text::fillDrawItem(UiDrawItem& item) const {
  item.kind = UiDrawItem::Kind::Text;
  // The item points at this component's string, so it is usable only while the component lives.
  item.text = &text;
  item.fontPixels = static_cast<float>(fontSize);  // the layout multiplies by the element's scale
  item.alignment = alignment;
  return !text.empty();
}

}  // namespace sd
