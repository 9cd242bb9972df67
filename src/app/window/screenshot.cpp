#include "app/window/screenshot.hpp"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>

#include "platform/core/log.hpp"

namespace sd {

bool writeScreenshot(const std::filesystem::path& file, PixelSize size, std::vector<uint8_t>& scratch) {
  const size_t row = static_cast<size_t>(size.width) * 4;
  const size_t bytes = row * static_cast<size_t>(size.height);
  // Room for the image and one row used to swap rows in place.
  scratch.resize(bytes + row);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
  // GL rows run bottom-up, PNG rows top-down.
  uint8_t* tmp = scratch.data() + bytes;
  for (int y = 0; y < size.height / 2; ++y) {
    uint8_t* a = scratch.data() + static_cast<size_t>(y) * row;
    uint8_t* b = scratch.data() + static_cast<size_t>(size.height - 1 - y) * row;
    std::memcpy(tmp, a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp, row);
  }
  // The frame is opaque whatever alpha the UI left in the buffer.
  for (size_t i = 3; i < bytes; i += 4) scratch[i] = 255;
  if (!stbi_write_png(file.string().c_str(), size.width, size.height, 4, scratch.data(),
                      static_cast<int>(row))) {
    log::error("{}: cannot write the screenshot", file.string());
    return false;
  }
  log::info("screenshot written to {}", file.string());
  return true;
}

std::filesystem::path nextScreenshotName(int& count) {
  std::filesystem::path name;
  do {
    ++count;
    name = "screenshot" + std::to_string(count) + ".png";
  } while (std::filesystem::exists(name));
  return name;
}

}  // namespace sd
