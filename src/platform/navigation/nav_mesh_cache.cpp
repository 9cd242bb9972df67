/*
 * Turns a Detour mesh into one file and back, and derives the 64-bit key that ties the file to its
 * input. The key names the file and is stored again in its header, so name and content must agree.
 * On disk the header comes first, then each tile as a 32-bit size and its bytes, all in native
 * layout. Saving and loading hash sizes and bytes in the same order, so a change to one side needs
 * the same change in the other.
 */
#include "platform/navigation/nav_mesh_cache.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.hpp"

namespace sd {
namespace {

constexpr char kMagic[4] = {'S', 'D', 'N', 'M'};
// Raise this when the file layout changes, or when the builder gives another mesh for the same
// input. The key hashes it too, so older files are neither looked up nor accepted.
constexpr uint32_t kFormat = 1;
// A tile of the city holds a few kilobytes; anything near this is not a tile of ours.
constexpr uint32_t kMaxTileBytes = 64u << 20;

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void f(float v) {
    if (v == 0) v = 0;  // -0 and +0 build the same mesh
    bytes(&v, sizeof v);
  }
  void v3(Vec3 v) {
    f(v.x);
    f(v.y);
    f(v.z);
  }
};

struct Header {
  char magic[4];
  uint32_t format;
  uint64_t key;
  dtNavMeshParams params;
  uint32_t tiles;
  uint64_t checksum;  // of the tiles' sizes and bytes: Detour itself checks only a tile's header
};

}  // namespace

// Hashes field by field rather than whole structs, so padding stays out and zeros are normalised.
// Box order counts. A field added to NavBox or NavMeshSettings must be added here, or a mesh built
// with its old value would be read back.
uint64_t navMeshKey(std::span<const NavBox> boxes, const NavMeshSettings& s) {
  Fnv h;
  h.bytes(&kFormat, sizeof kFormat);
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope})
    h.f(v);
  h.bytes(&s.tileCells, sizeof s.tileCells);
  const uint64_t count = boxes.size();
  h.bytes(&count, sizeof count);
  for (const NavBox& b : boxes) {
    h.v3(b.center);
    h.f(b.rotation.x);
    h.f(b.rotation.y);
    h.f(b.rotation.z);
    h.f(b.rotation.w);
    h.v3(b.halfExtents);
  }
  return h.h;
}

std::filesystem::path navMeshCacheFile(const std::filesystem::path& folder, uint64_t key) {
  char name[40];
  // The key is padded to sixteen hex digits: 0x2a gives navmesh-000000000000002a.bin, 28
  // characters.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

NavMeshPtr loadNavMesh(const std::filesystem::path& file, uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto refuse = [&](const char* why) {
    log::warn("{}: navigation mesh cache not used ({}); building the mesh again", file.string(), why);
    return nullptr;
  };
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return refuse("too short");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat)
    return refuse("another format");
  if (h.key != key) return refuse("built from other geometry");
  if (h.tiles == 0 || h.tiles > static_cast<uint32_t>(h.params.maxTiles)) return refuse("a bad tile count");
  std::vector<std::vector<unsigned char>> tiles(h.tiles);
  Fnv sum;
  for (auto& tile : tiles) {
    uint32_t size = 0;
    if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size == 0 || size > kMaxTileBytes)
      return refuse("a bad tile size");
    tile.resize(size);
    if (!in.read(reinterpret_cast<char*>(tile.data()), size)) return refuse("a tile is cut short");
    sum.bytes(&size, sizeof size);
    sum.bytes(tile.data(), size);
  }
  // Compared before the first tile goes to Detour, which is why the tiles are held in memory until
  // here.
  if (sum.h != h.checksum) return refuse("damaged");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&h.params))) return refuse("Detour refused its grid");
  for (const auto& tile : tiles) {
    // With DT_TILE_FREE_DATA the mesh later releases the block through dtFree, so it must come
    // from dtAlloc, not from the vector. When addTile fails, the block is still ours to free.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return refuse("out of memory");
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return refuse("a tile Detour does not take");
    }
  }
  return mesh;
}

bool saveNavMesh(const dtNavMesh& mesh, const std::filesystem::path& file, uint64_t key) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.key = key;
  h.params = *mesh.getParams();
  std::vector<const dtMeshTile*> tiles;
  // Slots of the mesh's tile table can be empty; those without data are skipped and not counted.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) tiles.push_back(t);
  h.tiles = static_cast<uint32_t>(tiles.size());
  Fnv sum;
  // A pass of its own, because the checksum stands in the header, ahead of the tiles.
  for (const dtMeshTile* t : tiles) {
    const auto size = static_cast<uint32_t>(t->dataSize);
    sum.bytes(&size, sizeof size);
    sum.bytes(t->data, size);
  }
  h.checksum = sum.h;

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A name of this process's own: runs that build the same mesh at once do not write into
  // one file, and each rename puts a whole one in place.
  std::filesystem::path temp = file;
  temp += "." + std::to_string(::getpid()) + ".partial";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (const dtMeshTile* t : tiles) {
      const auto size = static_cast<uint32_t>(t->dataSize);
      out.write(reinterpret_cast<const char*>(&size), sizeof size);
      out.write(reinterpret_cast<const char*>(t->data), t->dataSize);
    }
    // Stream errors stick, so this one test covers a failed open, a folder that could not be made
    // and the writes above.
    if (!out.flush()) {
      log::warn("{}: the navigation mesh cache cannot be written", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    log::warn("{}: the navigation mesh cache cannot be written ({})", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sd
