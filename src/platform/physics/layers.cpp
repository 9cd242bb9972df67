/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks. The
 * table starts with the built-in names; load resets it and then takes the names and collision
 * matrix of a content file, resolving the matrix against the names just read. Mask building and
 * the scene codec look names up in the same table, so load has to run before names from content
 * can resolve.
 */
#include "platform/physics/layers.hpp"

#include <array>
#include <string>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"

namespace sd {
namespace {

using Names = std::array<std::string, kLayerCount>;

Names builtInNames() {
  Names n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[kIgnoreRaycastLayer] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

Names& names() {
  static Names n = builtInNames();
  return n;
}

// Starts from the built-in names, so a file lists only what it adds or renames: {"Ghost": 4}
// replaces "Water" and leaves layers 0, 1, 2 and 5 alone. On failure `out` may be half filled, so
// the caller must discard it.
bool readNames(const Json& doc, Names& out, std::string& problem) {
  const auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_object()) return problem = "no \"layers\" object", false;
  out = builtInNames();
  for (const auto& [name, index] : layers->items()) {
    if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() >= kLayerCount)
      return problem = "layer '" + name + "' needs an index from 0 to 31", false;
    out[static_cast<size_t>(index.get<int64_t>())] = name;
  }
  return true;
}

bool readMatrix(const Json& doc, const Names& n, uint32_t (&masks)[kLayerCount], std::string& problem) {
  const auto pairs = doc.find("ignoreCollisions");
  if (pairs == doc.end()) return true;
  if (!pairs->is_array()) return problem = "\"ignoreCollisions\" must be a list of name pairs", false;
  for (const Json& pair : *pairs) {
    int layer[2] = {-1, -1};
    for (size_t i = 0; i < 2 && pair.is_array() && pair.size() == 2; ++i)
      for (int l = 0; l < kLayerCount && pair[i].is_string(); ++l)
        if (!n[static_cast<size_t>(l)].empty() && n[static_cast<size_t>(l)] == pair[i].get<std::string>())
          layer[i] = l;
    // A malformed entry skips the search and leaves -1, so it fails here just like an unknown
    // name.
    if (layer[0] < 0 || layer[1] < 0) return problem = "unknown layer pair " + pair.dump(), false;
    // Both halves are cleared to keep the matrix symmetric: for layers 8 and 9, masks[8] loses bit
    // 9 and masks[9] loses bit 8.
    masks[layer[0]] &= ~(1u << layer[1]);
    masks[layer[1]] &= ~(1u << layer[0]);
  }
  return true;
}

}  // namespace

uint32_t LayerMask::getMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  for (std::string_view name : layerNames) {
    const int layer = nameToLayer(name);
    if (layer < 0)
      log::warn("LayerMask: no layer is named '{}'", name);
    else
      mask |= 1u << layer;
  }
  return mask;
}

int LayerMask::nameToLayer(std::string_view name) {
  const Names& n = names();
  for (int l = 0; l < kLayerCount; ++l)
    if (!n[static_cast<size_t>(l)].empty() && n[static_cast<size_t>(l)] == name) return l;
  return -1;
}

// The view points into the shared table, so it must not be kept across a load.
std::string_view LayerMask::layerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names()[static_cast<size_t>(layer)];
}

void LayerSettings::load(const std::filesystem::path& contentDir, uint32_t (&masks)[kLayerCount]) {
  for (uint32_t& m : masks) m = kAllLayers;
  names() = builtInNames();
  const auto file = contentDir / "layers.json";
  const ContentRead content = readContentJson(file);
  if (content.missing) return;  // the built-in layers, as a content folder without the file wants
  // Read into locals first: a bad pair can turn up after the names were accepted, and must not
  // leave new names beside default masks.
  Names read;
  uint32_t readMasks[kLayerCount];
  for (uint32_t& m : readMasks) m = kAllLayers;
  std::string problem = content.problem;
  if (content.doc && readNames(*content.doc, read, problem) &&
      readMatrix(*content.doc, read, readMasks, problem)) {
    names() = read;
    for (int l = 0; l < kLayerCount; ++l) masks[l] = readMasks[l];
    return;
  }
  log::error("{}: {}; using the built-in layers", file.string(), problem);
}

bool Codec<LayerMask>::read(const Json& j, LayerMask& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    // Going through int64_t takes 4294967295 as well as -1; both set all 32 bits.
    out.value = static_cast<uint32_t>(j.get<int64_t>());
    return true;
  }
  if (!j.is_array()) return false;
  uint32_t mask = 0;
  for (const Json& name : j) {
    const int layer = name.is_string() ? LayerMask::nameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) {
      ctx.fail("", "unknown layer " + name.dump());
      continue;
    }
    mask |= 1u << layer;
  }
  out.value = mask;
  return true;
}

}  // namespace sd
