/*
 * Turns picture names into indices of GL textures. A lookup tries the name map first, then the
 * procedural pictures, the downloaded ones and last a PNG file; each source that succeeds ends in
 * the same upload helper. A failure gives index 0, the white texel the constructor stores first,
 * and is remembered like a success, so a failed name is not tried again. Construction, lookups and
 * destruction all make GL calls and need the context current.
 */
#include "app/window/texture_cache.hpp"

#include <stb_image.h>

#include "platform/core/log.hpp"
#include "platform/render/procedural_textures.hpp"
#include "platform/web/downloaded_pictures.hpp"

namespace sd {
namespace {

// Returns a plain handle that frees nothing itself: the id lives until the cache's destructor
// deletes it, so the result must end up in textures_.
GlTexture upload(const unsigned char* rgba, int width, int height, bool repeat = false) {
  GlTexture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter below reads mipmaps; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path contentRoot, const DownloadedPictures* downloads)
    : pictures_(std::move(contentRoot) / "pictures"), downloads_(downloads) {
  const unsigned char white[4] = {255, 255, 255, 255};
  // Must stay the first entry, as load and decode return 0 on failure.
  textures_.push_back(upload(white, 1, 1));
}

TextureCache::~TextureCache() {
  for (const GlTexture& t : textures_) glDeleteTextures(1, &t.id);
}

int TextureCache::textureIndex(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  const int index = load(name);
  byName_.emplace(std::string(name), index);
  return index;
}

int TextureCache::load(std::string_view name) {
  if (ProceduralTexture p; makeProceduralTexture(name, p)) {
    GlTexture t = upload(p.rgba.data(), p.width, p.height, true);
    t.tileMetres = p.tileMetres;
    t.sidesOnly = p.sidesOnly;
    textures_.push_back(t);
    return static_cast<int>(textures_.size() - 1);
  }
  if (downloads_)
    if (const std::string* bytes = downloads_->find(name)) return decode(name, *bytes);
  const auto file = pictures_ / (std::string(name) + ".png");
  int w = 0, h = 0, channels = 0;
  // GL's first row is the bottom one; the shapes' and UI's texture coordinates expect that.
  stbi_set_flip_vertically_on_load(1);
  // The 4 forces RGBA whatever the file holds, which is the layout upload() reads.
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log::warn("picture '{}': {} ({}); drawn as a flat placeholder", name, file.string(),
              stbi_failure_reason());
    return 0;
  }
  textures_.push_back(upload(pixels, w, h));
  stbi_image_free(pixels);
  return static_cast<int>(textures_.size() - 1);
}

int TextureCache::decode(std::string_view name, const std::string& bytes) {
  // Downloaded data: its size is checked before any pixel is decoded.
  constexpr int kMaxSide = 4096;
  int w = 0, h = 0, channels = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  // Reads the header alone: 4096 by 4096 passes, 4097 by 1 does not.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels) || w < 1 || h < 1 || w > kMaxSide ||
      h > kMaxSide) {
    log::warn("picture '{}': not a picture of at most {} pixels a side; drawn as a flat placeholder", name,
              kMaxSide);
    return 0;
  }
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) {
    log::warn("picture '{}': {}; drawn as a flat placeholder", name, stbi_failure_reason());
    return 0;
  }
  textures_.push_back(upload(pixels, w, h));
  stbi_image_free(pixels);
  return static_cast<int>(textures_.size() - 1);
}

}  // namespace sd
