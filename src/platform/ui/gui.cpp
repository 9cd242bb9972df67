/*
 * Records draw calls as commands whose strings sit back to back in one shared buffer. Each drawing
 * method notes the buffer's end, appends its text and then calls push.
 */
#include "platform/ui/gui.hpp"

#include "platform/core/reflect.hpp"

namespace sd {

void GuiStyle::describe(Describer<GuiStyle>& d) {
  SD_FIELD(d, fontSize);
  SD_FIELD(d, textColor);
  SD_FIELD(d, alignment);
}

void Gui::push(GuiCommand::Kind kind, const Rect& px, Color color, const GuiStyle& style, size_t textBegin) {
  // The text must already be appended, as its length is measured to the buffer's end. Offsets stay
  // valid when the string reallocates, which pointers would not.
  commands_.push_back({kind, px, color, style, static_cast<uint32_t>(textBegin),
                       static_cast<uint32_t>(text_.size() - textBegin)});
}

void Gui::drawTexture(const Rect& px, std::string_view texture, Color tint) {
  const size_t begin = text_.size();
  text_.append(texture);
  push(GuiCommand::Kind::Texture, px, tint, {}, begin);
}

void Gui::label(const Rect& px, std::string_view text, const GuiStyle& style) {
  const size_t begin = text_.size();
  text_.append(text);
  push(GuiCommand::Kind::Label, px, {}, style, begin);
}

void Gui::box(const Rect& px, std::string_view caption, Color fill) {
  const size_t begin = text_.size();
  text_.append(caption);
  push(GuiCommand::Kind::Box, px, fill, {}, begin);
}

}  // namespace sd
