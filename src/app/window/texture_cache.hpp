#pragma once
// The content's pictures (content/pictures/NAME.png), the city's procedural pictures
// (procedural_textures.hpp, by name, repeating over the faces) and the pictures fetched from the
// web ("web/N", DownloadedPictures) as GL textures, made on first use and kept for the run. A
// picture that is missing or broken logs one line and gets the flat placeholder (a white texel,
// so the tint colour shows as a plain rectangle).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/gl.hpp"
#include "platform/input/input.hpp"
#include "platform/math/vec.hpp"
#include "platform/render/render_list.hpp"

namespace sd {

class DownloadedPictures;

struct GlTexture {
  GLuint id = 0;
  int width = 1, height = 1;
  // Metres of a box face one repeat covers; zero: the picture stretches over the face.
  Vec2 tileMetres;
  bool sidesOnly = false;  // a box's top and bottom show the tint alone
};

class TextureCache final : public TextureSource {
 public:
  explicit TextureCache(std::filesystem::path contentRoot, const DownloadedPictures* downloads = nullptr);
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Index 0 is the placeholder.
  int textureIndex(const std::string& name) override { return textureIndex(std::string_view(name)); }
  int textureIndex(std::string_view name);
  const GlTexture& texture(int index) const { return textures_[static_cast<size_t>(index < 0 ? 0 : index)]; }
  const GlTexture& placeholder() const { return textures_[0]; }

 private:
  int load(std::string_view name);
  int decode(std::string_view name, const std::string& bytes);

  std::filesystem::path pictures_;
  const DownloadedPictures* downloads_;
  std::vector<GlTexture> textures_;
  StringMap<int> byName_;
};

}  // namespace sd
