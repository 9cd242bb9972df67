#pragma once
// The spatial index of one physics space, where overlap queries, trigger contacts and character
// controllers find their candidate colliders.
//
// A loose grid over the horizontal plane, in levels of growing cell size: a collider sits in one
// cell of the level that fits its size, by its centre, and a query widens by the largest bound
// radius of the level. A level keeps its entries sorted by cell, row after row, in parallel
// arrays, so the cells of one row that a query sphere covers are one contiguous run that is
// tested four entries at a time.
//
// A mover rewrites its entry in place while it stays in its cell. A collider that is new, or
// changed cell or level, waits in a short list of migrants that every query tests, until the
// next rebuild sorts it in: at the end of each physics step, or sooner when the list grows.
#include <cstdint>
#include <vector>

#include "platform/physics/shapes.hpp"

namespace sd {

class Collider;

// What the index tests a collider by. A sphere, an upright capsule or a controller is exact
// here: a vertical core segment (centre ± halfHeight) grown by `core`. Anything else (a box, a
// tilted capsule) is only its bound sphere, and `approximate` tells the caller to test the
// shape itself.
struct GridEntry {
  float x = 0, y = 0, z = 0;
  float core = 0;
  float halfHeight = 0;
  uint32_t layerBit = 0;  // 1 << layer; 0 marks an entry its collider has left
  bool fixed = false;     // the collider never moves (no body, no controller, not moved)
  bool approximate = false;
  Collider* owner = nullptr;
};

// One collider a query found.
struct GridHit {
  Collider* owner;
  bool approximate;
};

class ShapeGrid {
 public:
  // How many entries one step of the scan tests: the most the processor offers, or four
  // (tests use that to cover both scans).
  enum class Lanes { Widest, Four };
  explicit ShapeGrid(Lanes lanes = Lanes::Widest);
  void insert(uint32_t slot, const WorldShape& shape, uint32_t layerBit, bool fixed, Collider* owner);
  void update(uint32_t slot, const WorldShape& shape);
  void setFilter(uint32_t slot, uint32_t layerBit, bool fixed);
  void remove(uint32_t slot);
  // Sorts the migrants in; nothing to do when no collider came, went or changed cell.
  void rebuild();

  // The overlap query's fast form: appends the owner of each collider that passes the filter
  // and touches the sphere, in the order query() finds them; an approximate one only when
  // exact(owner) confirms it.
  template <class Exact>
  void collect(Vec3 c, float r, uint32_t layerMask, std::vector<Collider*>& out, Exact&& exact) {
    if (migrants_.size() > kMaxMigrants) rebuild();
    const Probe probe{c, r, layerMask, 0};
    for (int k = kLevels - 1; k >= 0; --k) {
      const Level& level = levels_[k];
      if (level.count == 0) continue;
      const uint32_t* found = hitsIn(level, probe);
      out.reserve(out.size() + static_cast<size_t>(found - hitBuffer_.data()));
      Collider* const* owners = level.owner.data();
      const uint32_t* flags = level.flags.data();
      for (const uint32_t* i = hitBuffer_.data(); i != found; ++i)
        if (!(flags[*i] & kApproximate) || exact(owners[*i])) out.push_back(owners[*i]);
    }
    for (uint32_t slot : migrants_) {
      const GridEntry& e = items_[slot].entry;
      if (touches(e, probe) && (!e.approximate || exact(e.owner))) out.push_back(e.owner);
    }
  }

  // Calls visit(hit) once for each collider that passes the filter and touches the query
  // sphere (exactly, or by its bound sphere when hit.approximate). The order is the index's,
  // the same for the same history of the scene: coarse levels first, then row by row, then
  // the migrants.
  template <class Visit>
  void query(Vec3 c, float r, uint32_t layerMask, bool skipFixed, Visit&& visit) {
    if (migrants_.size() > kMaxMigrants) rebuild();
    const Probe probe{c, r, layerMask, skipFixed ? 1u : 0u};
    for (int k = kLevels - 1; k >= 0; --k) {
      const Level& level = levels_[k];
      if (level.count == 0) continue;
      const uint32_t* found = hitsIn(level, probe);
      Collider* const* owners = level.owner.data();
      const uint32_t* flags = level.flags.data();
      for (const uint32_t* i = hitBuffer_.data(); i != found; ++i)
        visit(GridHit{owners[*i], (flags[*i] & kApproximate) != 0});
    }
    for (uint32_t slot : migrants_) {
      const GridEntry& e = items_[slot].entry;
      if (touches(e, probe)) visit(GridHit{e.owner, e.approximate});
    }
  }

 private:
  static constexpr int kLevels = 6;
  static constexpr float kBaseCell = 2.0f;  // metres; each level's cells are 4 times wider
  static constexpr int kMaxCellsPerAxis = 256;
  static constexpr size_t kMaxMigrants = 48;
  static constexpr uint32_t kFixed = 1, kApproximate = 2;
  static constexpr size_t kLanes = 8;  // arrays hold this many spare entries past their end

  struct Probe {
    Vec3 c;
    float r;
    uint32_t layerMask;
    uint32_t fixedMask;  // kFixed when fixed colliders are skipped
  };
  struct Level {
    float nominalCell = kBaseCell;
    float cellSize = kBaseCell, inverse = 1 / kBaseCell;  // widened when the level spans far
    float originX = 0, originZ = 0;
    int nx = 1, nz = 1;
    float maxRadius = 0;
    std::vector<uint32_t> cellStart{0, 0};  // nx * nz + 1 offsets into the entries
    std::vector<uint32_t> cursor;           // rebuild scratch, kept for its capacity
    // The entries, by cell.
    size_t count = 0;
    std::vector<float> x, y, z, core, halfHeight;
    std::vector<uint32_t> layerBit, flags;
    std::vector<Collider*> owner;

    int cellX(float v) const { return clampCell((v - originX) * inverse, nx); }
    int cellZ(float v) const { return clampCell((v - originZ) * inverse, nz); }
    static int clampCell(float f, int n) {
      if (!(f >= 0)) return 0;  // also catches NaN
      return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
    }
    void resize(size_t n);
    void place(size_t i, const GridEntry& e);
  };
  struct Item {
    GridEntry entry;
    float boundRadius = 0;
    uint32_t index = 0;  // in its level's entries, while not a migrant
    uint32_t cell = 0;
    uint8_t level = 0;
    bool live = false;
    bool migrant = false;
  };

  static bool touches(const GridEntry& e, const Probe& p);
  // Writes the indices of the level's entries the probe touches into hitBuffer_; returns the end.
  const uint32_t* hitsIn(const Level& level, const Probe& p);
  int levelFor(float boundRadius) const;
  uint32_t cellOf(const Level& level, float x, float z) const {
    return static_cast<uint32_t>(level.cellZ(z) * level.nx + level.cellX(x));
  }
  void makeMigrant(uint32_t slot);

  Level levels_[kLevels];
  std::vector<Item> items_;
  std::vector<uint32_t> migrants_;
  std::vector<uint32_t> hitBuffer_;
  std::vector<uint32_t> runs_;  // begin and end of each row's run in one level query
  bool wide_;
  bool dirty_ = false;
};

}  // namespace sd
