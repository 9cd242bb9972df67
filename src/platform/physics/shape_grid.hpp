#pragma once
// The spatial index of one physics space, where overlap queries, trigger contacts and character
// controllers find their candidate colliders.
//
// A loose grid over the horizontal plane, in levels of growing cell size: a collider sits in one
// cell of the level that fits its size, by its centre, and a query widens by the largest bound
// radius of the level. A level keeps its entries sorted by cell, row after row, in parallel
// arrays, so the cells of one row that a query sphere covers are one contiguous run that is
// tested four or eight entries at a time.
//
// Entries carry their layer bit and their tag's bit, and every cell and every row keeps the
// union of the bits it holds, so a filtered query passes over rows and cells that hold nothing
// it keeps. A collider that comes, goes or changes cell moves in place: it is swapped across
// the boundaries between its old and its new cell, one swap per cell in between, so the sort
// order holds at all times and nothing is re-sorted. A level is fitted again (a counting sort
// over its entries) only when many of them lie beyond the area it was fitted to, or, when it
// holds only a few, after any change (so a small scene finds by cell, then in slot order).
#include <cstdint>
#include <vector>

#include "platform/core/tag.hpp"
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
  uint32_t layerBit = 0;  // 1 << layer
  Tag tag;
  bool fixed = false;  // the collider never moves (no body, no controller, not moved)
  bool approximate = false;
  Collider* owner = nullptr;
};

// One collider a query found.
struct GridHit {
  Collider* owner;
  bool approximate;
};

// What a query keeps: colliders on a layer of the mask whose tag is in the set (any tag when the
// set is empty), and fixed ones unless skipped.
struct GridFilter {
  uint32_t layerMask = ~0u;
  const TagSet* tags = nullptr;  // null: any tag
  bool skipFixed = false;
};

class ShapeGrid {
 public:
  // How many entries one step of the scan tests: the most the processor offers, or four
  // (tests use that to cover both scans).
  enum class Lanes { Widest, Four };
  explicit ShapeGrid(Lanes lanes = Lanes::Widest);
  void insert(uint32_t slot, const WorldShape& shape, uint32_t layerBit, Tag tag, bool fixed,
              Collider* owner);
  void update(uint32_t slot, const WorldShape& shape);
  void setFilter(uint32_t slot, uint32_t layerBit, Tag tag, bool fixed);
  void remove(uint32_t slot);
  // Fits again the levels where many entries lie beyond the area they were fitted to, and the
  // small levels that changed; nothing to do otherwise (the physics space calls it after each
  // step).
  void rebuild();

  // The overlap query's fast form: appends the owner of each collider that passes the filter
  // and touches the sphere, in the order query() finds them; an approximate one only when
  // exact(owner) confirms it.
  template <class Exact>
  void collect(Vec3 c, float r, const GridFilter& filter, std::vector<Collider*>& out, Exact&& exact) {
    const Probe probe = probeOf(c, r, filter);
    for (int k = kLevels - 1; k >= 0; --k) {
      const Level& level = levels_[k];
      if (level.count == 0) continue;
      const uint32_t* found = hitsIn(level, probe);
      out.reserve(out.size() + static_cast<size_t>(found - hitBuffer_.data()));
      Collider* const* owners = level.owner.data();
      const uint32_t* flags = level.flags.data();
      const uint16_t* tagIds = level.tag.data();
      for (const uint32_t* i = hitBuffer_.data(); i != found; ++i)
        if ((!probe.tags || probe.tags->contains(Tag::fromId(tagIds[*i]))) &&
            (!(flags[*i] & kApproximate) || exact(owners[*i])))
          out.push_back(owners[*i]);
    }
  }

  // Calls visit(hit) once for each collider that passes the filter and touches the query
  // sphere (exactly, or by its bound sphere when hit.approximate). The order is the index's,
  // the same for the same history of the scene: coarse levels first, then row by row.
  template <class Visit>
  void query(Vec3 c, float r, const GridFilter& filter, Visit&& visit) {
    const Probe probe = probeOf(c, r, filter);
    for (int k = kLevels - 1; k >= 0; --k) {
      const Level& level = levels_[k];
      if (level.count == 0) continue;
      const uint32_t* found = hitsIn(level, probe);
      Collider* const* owners = level.owner.data();
      const uint32_t* flags = level.flags.data();
      const uint16_t* tagIds = level.tag.data();
      for (const uint32_t* i = hitBuffer_.data(); i != found; ++i)
        if (!probe.tags || probe.tags->contains(Tag::fromId(tagIds[*i])))
          visit(GridHit{owners[*i], (flags[*i] & kApproximate) != 0});
    }
  }

 private:
  static constexpr int kLevels = 6;
  static constexpr float kBaseCell = 2.0f;  // metres; each level's cells are 4 times wider
  static constexpr int kMaxCellsPerAxis = 256;
  static constexpr uint32_t kFixed = 1, kApproximate = 2;
  static constexpr size_t kLanes = 8;        // arrays hold this many spare entries past their end
  static constexpr size_t kSmallLevel = 64;  // entries; such a level is sorted after every change

  struct Probe {
    Vec3 c;
    float r;
    uint32_t layerMask;
    uint32_t tagMask;    // the bits of the tag set; every bit when any tag passes
    uint32_t fixedMask;  // kFixed when fixed colliders are skipped
    const TagSet* tags;  // null: any tag
  };
  struct Item;
  struct Level {
    float nominalCell = kBaseCell;
    float cellSize = kBaseCell, inverse = 1 / kBaseCell;  // widened when the level spans far
    float originX = 0, originZ = 0;
    int nx = 1, nz = 1;
    float maxRadius = 0;
    uint32_t outside = 0;                   // entries beyond the fitted area, in the edge cells
    bool reordered = false;                 // entries came, went or changed cell since the fit
    std::vector<uint32_t> cellStart{0, 0};  // nx * nz + 1 offsets into the entries
    // The union of the layer and tag bits of each cell's entries, and of each row's.
    std::vector<uint32_t> cellLayers{0}, cellTags{0}, rowLayers{0}, rowTags{0};
    // The entries, by cell; each array is `count` long plus kLanes of slack for wide loads.
    size_t count = 0;
    std::vector<float> x, y, z, core, halfHeight;
    std::vector<uint32_t> layerBit, tagBit, flags, slot;
    std::vector<uint16_t> tag;
    std::vector<Collider*> owner;

    int cellX(float v) const { return clampCell((v - originX) * inverse, nx); }
    int cellZ(float v) const { return clampCell((v - originZ) * inverse, nz); }
    static int clampCell(float f, int n) {
      if (!(f >= 0)) return 0;  // also catches NaN
      return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
    }
    uint32_t cells() const { return static_cast<uint32_t>(nx * nz); }
    void reserve(size_t n);
    void place(size_t i, const GridEntry& e, uint32_t slotOfEntry);
    void swap(uint32_t i, uint32_t j, std::vector<Item>& items);
    // Carries entry i from cell `from` across the cell boundaries into `to`; its new index.
    uint32_t carry(uint32_t i, uint32_t from, uint32_t to, std::vector<Item>& items);
    void addBits(uint32_t cell, const GridEntry& e);
    // Recomputes the unions of a cell an entry left (and of its row).
    void refreshBits(uint32_t cell);
  };
  struct Item {
    GridEntry entry;
    float boundRadius = 0;
    uint32_t index = 0;  // in its level's entries
    uint32_t cell = 0;
    uint8_t level = 0;
    bool live = false;
    bool outside = false;  // beyond its level's fitted area
  };

  static Probe probeOf(Vec3 c, float r, const GridFilter& f) {
    return {c,
            r,
            f.layerMask,
            f.tags && !f.tags->empty() ? f.tags->bits() : ~0u,
            f.skipFixed ? kFixed : 0u,
            f.tags && !f.tags->empty() ? f.tags : nullptr};
  }
  // Writes the indices of the level's entries the probe touches into hitBuffer_; returns the end.
  const uint32_t* hitsIn(const Level& level, const Probe& p);
  int levelFor(float boundRadius) const;
  // The cell of (x, z); `outside` tells whether the point lies beyond the fitted area.
  uint32_t cellOf(const Level& level, float x, float z, bool& outside) const;
  void enter(uint32_t slot);  // into the level that fits its size
  void leave(uint32_t slot);
  void fit(Level& level, int k);

  Level levels_[kLevels];
  std::vector<Item> items_;
  std::vector<uint32_t> hitBuffer_;
  std::vector<uint32_t> runs_;  // begin and end of each run in one level query
  bool wide_;
};

}  // namespace sd
