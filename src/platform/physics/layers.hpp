#pragma once
// Physics layers. An object's layer (GameObject::layer, 0 to 31) decides what its colliders
// collide with (the physics service's layer collision matrix) and which queries see them (a
// layer mask: bit n stands for layer n). Layer names come from content, "layers.json":
//   {"layers": {"Default": 0, "Player": 8}, "ignoreCollisions": [["Player", "Enemy"]]}
// A missing file gives the built-in names below and a matrix where every layer collides.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace sd {

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// What ray casts and overlaps see unless told otherwise: every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

struct LayerMask {
  uint32_t value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t v) : value(v) {}  // NOLINT: a mask is its bits
  constexpr operator uint32_t() const { return value; }

  // The mask of the named layers; an unknown name logs one line and adds nothing. Names are
  // looked up, so call this once (at start), not every frame.
  static uint32_t getMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static uint32_t getMask(const Names&... names) {
    return getMask({std::string_view(names)...});
  }
  // -1 for an unknown name.
  static int nameToLayer(std::string_view name);
  // Empty for a layer without a name.
  static std::string_view layerToName(int layer);
};

// The process-wide layer names and the collision matrix read with them.
class LayerSettings {
 public:
  // Reads "layers.json" under the content folder; the built-in names when it is missing, and,
  // with one log line, when it is broken. Returns the layer collision masks it names.
  static void load(const std::filesystem::path& contentDir, uint32_t (&collisionMasks)[kLayerCount]);
};

// A scene writes a layer mask as its bits (an integer) or as a list of layer names.
template <>
struct Codec<LayerMask> {
  static bool read(const Json& j, LayerMask& out, ReadContext& ctx);
  static void write(const LayerMask& v, Json& out, WriteContext&) { out = v.value; }
};

}  // namespace sd
