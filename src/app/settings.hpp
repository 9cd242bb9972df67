#pragma once
// The player's settings, kept in the data folder as settings.json: the window's size, full
// screen and vertical sync, the shadow quality, the music and effects volumes, and key and
// gamepad bindings that replace the shipped input map's entries of the same name.
//
//   {"window": {"width": 1280, "height": 720, "fullscreen": false, "vsync": true},
//    "shadowQuality": 2, "musicVolume": 0.8, "effectsVolume": 1.0,
//    "buttons": {"Jump": ["space", "joystick button 0"]},
//    "axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"]}}}
//
// A missing file means the defaults (one log line); a broken one, or a value of the wrong kind,
// logs one line and the defaults stand for what could not be read. The file is written only
// when the player saves from the settings panel.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/input.hpp"

namespace sd {

class World;

struct Settings {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int shadowQuality = 2;  // 0 off, 1 low, 2 medium, 3 high
  float musicVolume = 1, effectsVolume = 1;
  StringMap<std::vector<std::string>> buttons;
  StringMap<InputMap::Axis> axes;

  // The shadow map's side for the quality: 0, 1024, 2048 or 4096 texels.
  int shadowMapSize() const;

  static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);
  static Settings load(const std::filesystem::path& file);
  // Whole, through a temporary file renamed over the old one; false (after one log line)
  // when it cannot be written.
  bool save(const std::filesystem::path& file) const;

  // The bindings over the world's input map, the volumes on its audio.
  void applyTo(World& world) const;
};

}  // namespace sd
