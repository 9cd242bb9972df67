#pragma once
// The settings panel (F2, or the pause menu's SETTINGS button): window size, full screen,
// vertical sync, shadow quality, music and effects volume, and the keys of each button of the
// input map. "Save" writes settings.json in the data folder and applies everything at once.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "app/settings.hpp"

namespace sd {

class World;
class SceneRenderer;

class SettingsPanel {
 public:
  SettingsPanel(World& world, SDL_Window* window, SceneRenderer& renderer, std::filesystem::path file,
                Settings settings);
  void toggle() { open_ = !open_; }
  bool open() const { return open_; }
  // Inside an ImGui frame; opens when the game asked for it.
  void draw();
  // The renderer, the audio and the input map take the settings, and the window too unless
  // `window` is false (a screenshot run keeps its fixed size).
  void apply(bool window = true);
  const Settings& settings() const { return settings_; }

 private:
  World& world_;
  SDL_Window* window_;
  SceneRenderer& renderer_;
  std::filesystem::path file_;
  Settings settings_;
  bool open_ = false;
  std::string status_;
};

}  // namespace sd
