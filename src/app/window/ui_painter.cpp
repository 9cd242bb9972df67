/*
 * Turns the UI model's draw items and the immediate-mode commands into ImGui draw calls. Each
 * paint first collects the pointer targets under live touches, then walks the draw list, scaling
 * pixels to points and darkening items whose object is held, and hands each to the text or image
 * routine. The immediate-mode commands follow and so lie on top. It has to run inside an ImGui
 * frame, where the background draw list is valid.
 */
#include "app/window/ui_painter.hpp"

#include <cfloat>
#include <cstdint>

#include "app/window/fill_geometry.hpp"
#include "app/window/imgui_layer.hpp"
#include "app/window/texture_cache.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/pointer_target.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {
namespace {

constexpr float kDefaultGuiFontPixels = 16;
// A held control is drawn at this share of its colour, as a pressed button.
constexpr float kPressedShade = 0.78f;

ImU32 packed(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// The GL number itself is the id, not a pointer to `t`, so the cache may move its entries
// afterwards.
ImTextureID textureId(const GlTexture& t) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id));
}

// The end of the line that starts at `p`: a line break, or where the words stop fitting.
const char* lineEnd(const ImFont& font, float pixels, const char* p, const char* end, float width) {
  const char* nl = p;
  while (nl < end && *nl != '\n') ++nl;
  // The wrap scale is relative to the font's own size: 24 on a font of 16 gives 1.5.
  const char* wrap = font.CalcWordWrapPositionA(pixels / font.FontSize, p, nl, width);
  if (wrap == p && p < nl) {  // one word wider than the box: break inside it
    // At least one character must be taken, or the loops in text() would never advance.
    ++wrap;
    while (wrap < nl && (static_cast<unsigned char>(*wrap) & 0xC0) == 0x80) ++wrap;  // whole UTF-8 characters
  }
  return wrap < nl ? wrap : nl;
}

// Where the next line starts after one that ended at `e`.
const char* nextLine(const char* e, const char* end) {
  // Takes one break only, so two in a row leave an empty line between.
  if (e < end && *e == '\n') return e + 1;
  while (e < end && *e == ' ') ++e;  // a wrapped line does not start with the spaces it broke at
  return e;
}

}  // namespace

// The two systems are looked up once, here; a null one leaves its part of paint() out.
UiPainter::UiPainter(World& world, ImGuiLayer& imgui, TextureCache& textures)
    : world_(world),
      imgui_(imgui),
      textures_(textures),
      ui_(world.system<UiSystem>()),
      gui_(world.system<Gui>()) {}

void UiPainter::paint() {
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  // The UI model works in drawable pixels; ImGui in window points.
  const float toPoints = 1 / ImGui::GetIO().DisplayFramebufferScale.x;
  if (ui_) {
    // Rebuilt before any item is drawn, as pressed() reads it for each of them.
    held_.clear();
    for (const Touch& t : world_.input().touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
        if (const PointerTarget* target = ui_->targetAt(t.position); target && target->acceptsPointer())
          held_.push_back(target);
    for (const UiDrawItem& item : ui_->drawList()) {
      // The last argument intersects this clip with the one already in force.
      dl.PushClipRect(ImVec2(item.clip.x * toPoints, item.clip.y * toPoints),
                      ImVec2(item.clip.xMax() * toPoints, item.clip.yMax() * toPoints), true);
      Color c = item.color;
      // Alpha is kept, so a pressed control gets darker but no more transparent.
      if (pressed(item.object)) c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
      const Rect r{item.rect.x * toPoints, item.rect.y * toPoints, item.rect.width * toPoints,
                   item.rect.height * toPoints};
      if (item.kind == UiDrawItem::Kind::Text) {
        text(dl, r, *item.text, item.fontPixels * toPoints, item.alignment, c);
      } else {
        UiDrawItem placed = item;
        placed.rect = r;
        image(dl, placed, c);
      }
      dl.PopClipRect();
    }
  }
  if (gui_) guiCommands(dl);
}

bool UiPainter::pressed(const GameObject* object) const {
  for (const PointerTarget* t : held_)
    if (&t->gameObject() == object) return true;
  return false;
}

int UiPainter::texture(const std::string* name) {
  if (!name || name->empty()) return 0;  // a plain colour block
  // Keyed by address with a copy of the name beside it: a changed string, or another one at a
  // reused address, differs from the copy and is looked up again. A new slot's empty name differs
  // too.
  Slot& slot = slots_[name];
  if (slot.name != *name) {
    slot.name = *name;
    slot.index = textures_.textureIndex(*name);
  }
  return slot.index;
}

void UiPainter::image(ImDrawList& dl, const UiDrawItem& item, Color colour) {
  const ImTextureID id = textureId(textures_.texture(texture(item.picture)));
  const ImU32 col = packed(colour);
  const Rect& r = item.rect;
  // Pictures are stored bottom row first: v grows upwards, screen y downwards.
  auto at = [&](Vec2 uv) { return ImVec2(r.x + uv.x * r.width, r.y + (1 - uv.y) * r.height); };
  if (item.imageType != ImageType::Filled || item.fillAmount >= 1) {
    // The upper left corner has v = 1: at({0, 1}) gives r.y, at({1, 0}) the lower right.
    dl.AddImage(id, at({0, 1}), at({1, 0}), ImVec2(0, 1), ImVec2(1, 0), col);
    return;
  }
  // The points serve as texture coordinates and, through at(), as positions, so a partial fill
  // cuts the picture instead of squeezing it.
  const FillPolygon poly = fillPolygon(item.fillMethod, item.fillOrigin, item.fillAmount);
  const auto& p = poly.points;
  if (!poly.fan) {
    dl.AddImageQuad(id, at(p[0]), at(p[1]), at(p[2]), at(p[3]), ImVec2(p[0].x, p[0].y),
                    ImVec2(p[1].x, p[1].y), ImVec2(p[2].x, p[2].y), ImVec2(p[3].x, p[3].y), col);
    return;
  }
  // Fewer than three points enclose no area, and the index count below would be zero or negative.
  if (poly.count < 3) return;
  dl.PushTextureID(id);
  // Must match what is written below: 5 points make 3 triangles, so 9 indices and 5 vertices.
  dl.PrimReserve((poly.count - 2) * 3, poly.count);
  // Read after PrimReserve, which can start a new vertex range, and before PrimWriteVtx, which
  // advances the index.
  const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  for (int i = 0; i < poly.count; ++i) {
    const Vec2 uv = p[static_cast<size_t>(i)];
    dl.PrimWriteVtx(at(uv), ImVec2(uv.x, uv.y), col);
  }
  // The triangles share point 0: 5 points give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < poly.count; ++i) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  dl.PopTextureID();
}

// Goes over the lines twice: once to count them, which places the block vertically, and once to
// draw. Both passes must break lines with the same width, or the count would not fit what is
// drawn.
void UiPainter::text(ImDrawList& dl, const Rect& r, std::string_view s, float pixels, TextAnchor alignment,
                     Color colour) {
  if (s.empty() || pixels <= 0) return;
  ImFont& font = *imgui_.font(pixels);
  const char* begin = s.data();
  const char* end = begin + s.size();
  // A box without width does not wrap; only line breaks end its lines.
  const float width = r.width > 0 ? r.width : FLT_MAX;
  int lines = 0;
  for (const char* p = begin; p < end; p = nextLine(lineEnd(font, pixels, p, end, width), end)) ++lines;
  const int a = static_cast<int>(alignment);
  // Anchors count along the rows: 5 gives column 2 and row 1, the middle right.
  const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
  const float height = static_cast<float>(lines) * pixels;
  // Text taller than its box overflows: 3 lines of 16 centred in a height of 40 start at -4, above
  // the box.
  float y = r.y + (row == 0 ? 0 : row == 1 ? (r.height - height) / 2 : r.height - height);
  const ImU32 col = packed(colour);
  for (const char* p = begin; p < end;) {
    const char* e = lineEnd(font, pixels, p, end, width);
    const float w = font.CalcTextSizeA(pixels, FLT_MAX, 0, p, e).x;
    const float x = r.x + (column == 0 ? 0 : column == 1 ? (r.width - w) / 2 : r.width - w);
    dl.AddText(&font, pixels, ImVec2(x, y), col, p, e);
    y += pixels;
    p = nextLine(e, end);
  }
}

void UiPainter::guiCommands(ImDrawList& dl) {
  const float toPoints = 1 / ImGui::GetIO().DisplayFramebufferScale.x;
  for (const GuiCommand& c : gui_->commands()) {
    const Rect r{c.rect.x * toPoints, c.rect.y * toPoints, c.rect.width * toPoints, c.rect.height * toPoints};
    const std::string_view s = gui_->text(c);
    switch (c.kind) {
      case GuiCommand::Kind::Texture: {
        const int index = s.empty() ? 0 : textures_.textureIndex(s);
        dl.AddImage(textureId(textures_.texture(index)), ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()),
                    ImVec2(0, 1), ImVec2(1, 0), packed(c.color));
        break;
      }
      case GuiCommand::Kind::Label: {
        const float pixels =
            (c.style.fontSize > 0 ? static_cast<float>(c.style.fontSize) : kDefaultGuiFontPixels) * toPoints;
        text(dl, r, s, pixels, c.style.alignment, c.style.textColor);
        break;
      }
      case GuiCommand::Kind::Box:
        dl.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), packed(c.color));
        // Of the style only the text colour counts here; size and alignment are fixed.
        text(dl, r, s, kDefaultGuiFontPixels * toPoints, TextAnchor::UpperCenter, c.style.textColor);
        break;
    }
  }
}

}  // namespace sd
