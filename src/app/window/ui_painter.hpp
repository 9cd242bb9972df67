#pragma once
// Draws the game's user interface over the 3D view with ImGui's background draw list (so the
// object browser stays on top): the canvases' elements in drawing order, then the immediate-mode
// GUI commands of the frame. A control held down by a finger is drawn darker (pressed); one
// that is not interactable comes tinted from the UI model already.
#include <imgui.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/window/game_window.hpp"
#include "platform/camera/rect.hpp"
#include "platform/ui/draw_item.hpp"

namespace sd {

class World;
class ImGuiLayer;
class TextureCache;
class UiSystem;
class Gui;
class PointerTarget;

class UiPainter {
 public:
  UiPainter(World& world, ImGuiLayer& imgui, TextureCache& textures);
  void paint();

 private:
  void image(ImDrawList& dl, const UiDrawItem& item, Color colour);
  void text(ImDrawList& dl, const Rect& rect, std::string_view text, float pixels, TextAnchor alignment,
            Color colour);
  void guiCommands(ImDrawList& dl);
  int texture(const std::string* name);
  bool pressed(const GameObject* object) const;

  World& world_;
  ImGuiLayer& imgui_;
  TextureCache& textures_;
  UiSystem* ui_;
  Gui* gui_;
  // Picture names by the component string that holds them, so a name is looked up again only
  // when the string changes, not every frame. An entry outlives its component; the allocator
  // reuses the addresses, so the map stays about as large as the UI.
  struct Slot {
    std::string name;
    int index = 0;
  };
  std::unordered_map<const std::string*, Slot> slots_;
  std::vector<const PointerTarget*> held_;  // targets under a held finger this frame
};

}  // namespace sd
