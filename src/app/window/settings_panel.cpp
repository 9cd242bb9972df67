/*
 * Shows the settings window and edits its own copy of the settings in place. Edits reach the
 * world, the renderer and the SDL window through apply(), which Save calls before writing the
 * file. The window opens on a request taken from the world and stays open until it is closed.
 */
#include "app/window/settings_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "app/settings_menu.hpp"
#include "app/window/scene_renderer.hpp"
#include "platform/core/world.hpp"

namespace sd {

SettingsPanel::SettingsPanel(World& world, SDL_Window* window, SceneRenderer& renderer,
                             std::filesystem::path file, Settings settings)
    : world_(world),
      window_(window),
      renderer_(renderer),
      file_(std::move(file)),
      settings_(std::move(settings)) {}

// With `window` false, or no SDL window, only the world and the shadow map are updated.
void SettingsPanel::apply(bool window) {
  settings_.applyTo(world_);
  // Compared first because the renderer rebuilds its map on every call, even for the same size.
  if (renderer_.shadowMapSize() != settings_.shadowMapSize())
    renderer_.setShadowMapSize(settings_.shadowMapSize());
  if (!window_ || !window) return;
  SDL_SetWindowFullscreen(window_, settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!settings_.fullscreen) SDL_SetWindowSize(window_, settings_.width, settings_.height);
  SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0);
}

void SettingsPanel::draw() {
  if (SettingsMenu::takeRequest(world_)) open_ = true;
  if (!open_) return;
  ImGui::SetNextWindowSize({460, 520}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Settings", &open_)) {
    // ImGui needs End() even when Begin() returns false, as for a collapsed window.
    ImGui::End();
    return;
  }
  ImGui::TextUnformatted("Window");
  ImGui::InputInt("width", &settings_.width, 16, 128);
  ImGui::InputInt("height", &settings_.height, 16, 128);
  ImGui::Checkbox("full screen", &settings_.fullscreen);
  ImGui::Checkbox("vertical sync", &settings_.vsync);
  ImGui::Separator();
  static constexpr const char* kQualities[] = {"off", "low", "medium", "high"};
  ImGui::Combo("shadows", &settings_.shadowQuality, kQualities, 4);
  ImGui::SliderFloat("music volume", &settings_.musicVolume, 0, 1);
  ImGui::SliderFloat("effects volume", &settings_.effectsVolume, 0, 1);
  ImGui::Separator();
  ImGui::TextUnformatted("Keys (comma separated; empty keeps the shipped keys)");
  // The buttons of the shipped map, each with the keys in force.
  for (const auto& [name, keys] : world_.input().map().buttons) {
    char buffer[128];
    std::string joined;
    // The player's own list replaces the shipped keys for that button; the two are not merged.
    const auto& own = settings_.buttons.contains(name) ? settings_.buttons.at(name) : keys;
    for (const std::string& k : own) joined += (joined.empty() ? "" : ",") + k;
    std::snprintf(buffer, sizeof buffer, "%s", joined.c_str());
    // True only on Enter, so half-typed text does not change the keys.
    if (ImGui::InputText(name.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
      std::vector<std::string> list;
      std::string current;
      // The terminating zero closes the last item as a comma would. "a, left shift,,b" gives "a",
      // "left shift" and "b": leading spaces and empty items are dropped, inner spaces kept.
      for (const char* c = buffer;; ++c) {
        if (*c == ',' || *c == 0) {
          if (!current.empty()) list.push_back(current);
          current.clear();
          if (*c == 0) break;
        } else if (*c != ' ' || !current.empty()) {
          current += *c;
        }
      }
      if (list.empty())
        settings_.buttons.erase(name);
      else
        settings_.buttons[name] = std::move(list);
    }
  }
  ImGui::Separator();
  if (ImGui::Button("Save")) {
    // Clamped before applying and saving, so both get one of the four levels listed above.
    settings_.shadowQuality = std::clamp(settings_.shadowQuality, 0, 3);
    apply();
    status_ = settings_.save(file_) ? "saved to " + file_.string() : "could not be saved";
  }
  ImGui::SameLine();
  if (ImGui::Button("Close")) open_ = false;
  if (!status_.empty()) ImGui::TextUnformatted(status_.c_str());
  ImGui::End();
}

}  // namespace sd
