#pragma once
// The immediate-mode GUI: components draw from onGUI() every frame, in screen pixels with the
// origin at the top left (bars, labels, boxes). The recorder keeps this frame's commands in
// call order, and the window client draws them over the canvases. Commands are cleared when the
// next frame's GUI pass begins; their text lives in one buffer that keeps its capacity.
//
//   void HealthBar::awake() { gui_ = world().system<Gui>(); }
//   void HealthBar::onGUI() {
//     gui_->drawTexture({20, 20, 310, 115}, frame);
//     gui_->labelf({152, 48, 160, 19}, style, "{}/{}", health, maxHealth);
//   }
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera/rect.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/ui/draw_item.hpp"

namespace sd {

// How a label's text looks. A font size of 0 is the client's default size.
struct GuiStyle {
  static void describe(Describer<GuiStyle>& d);
  int fontSize = 0;
  Color textColor{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiCommand {
  enum class Kind : uint8_t { Texture, Label, Box };
  Kind kind = Kind::Texture;
  Rect rect;                             // screen pixels, origin top left
  Color color;                           // texture tint; a box's fill
  GuiStyle style;                        // labels and box captions
  uint32_t textBegin = 0, textSize = 0;  // texture name or text, in the recorder's buffer
};

class Gui : public Subsystem {
 public:
  // The recording starts afresh every frame, before the GUI pass.
  void frameUpdate(float) override { clear(); }

  void drawTexture(const Rect& px, std::string_view texture, Color tint = {});
  void label(const Rect& px, std::string_view text, const GuiStyle& style = {});
  // A label whose text is formatted straight into the recorder's buffer.
  template <class... A>
  void labelf(const Rect& px, const GuiStyle& style, fmt::format_string<A...> f, A&&... args) {
    const size_t begin = text_.size();
    fmt::format_to(std::back_inserter(text_), f, std::forward<A>(args)...);
    push(GuiCommand::Kind::Label, px, {}, style, begin);
  }
  // A plain panel with an optional caption.
  void box(const Rect& px, std::string_view caption = {}, Color fill = {0, 0, 0, 0.5f});

  const std::vector<GuiCommand>& commands() const { return commands_; }
  std::string_view text(const GuiCommand& c) const {
    return std::string_view(text_).substr(c.textBegin, c.textSize);
  }
  void clear() {
    commands_.clear();
    text_.clear();
  }

 private:
  void push(GuiCommand::Kind kind, const Rect& px, Color color, const GuiStyle& style, size_t textBegin);

  std::vector<GuiCommand> commands_;
  std::string text_;
};

}  // namespace sd
