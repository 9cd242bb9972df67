#pragma once
// Writing what the window shows to a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/window/game_window.hpp"

namespace sd {

// Reads the back buffer of the frame just drawn (before the swap) and writes it; false, after
// one log line, when the file cannot be written. `scratch` is reused between captures.
bool writeScreenshot(const std::filesystem::path& file, PixelSize size, std::vector<uint8_t>& scratch);

// "screenshot" + number + ".png" in the working folder: the number after `count`, moved on
// past files that already exist; `count` becomes the number used.
std::filesystem::path nextScreenshotName(int& count);

}  // namespace sd
