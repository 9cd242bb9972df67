/*
 * Finds the shapes a sphere may touch by sorting them into horizontal grids, one level per size
 * class, so that a query tests just the entries near it. Each level keeps its entries in parallel
 * arrays ordered by cell, with cellStart marking where each cell begins, while items_ maps a slot
 * to its level, cell and index; both sides must change together. Inserting, moving and removing
 * shift entries between cells in place, and rebuild lays a level out afresh once it has drifted. A
 * query turns its sphere into index runs, then tests those entries with the widest scan allowed.
 */
#include "platform/physics/shape_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sd {
namespace {

// Outer bound of the edge rows in hitsIn, so that a probe beyond the grid is at distance zero from
// them.
constexpr float kHuge = 1e30f;

// Reduces a shape to a vertical segment with a radius around it. A sphere has a segment of length
// zero, and an upright capsule fits exactly; anything else becomes its bounding sphere and is
// flagged approximate, since a hit on it may still miss the real shape. The filter fields are left
// alone, so update can refit an entry without losing its layer, tag or owner.
void fitEntry(GridEntry& e, const WorldShape& s) {
  e.x = s.center.x;
  e.y = s.center.y;
  e.z = s.center.z;
  const bool upright =
      s.kind == ShapeKind::Sphere || (s.kind == ShapeKind::Capsule && s.axis[0].x == 0 && s.axis[0].z == 0);
  e.approximate = !upright;
  e.core = upright ? s.radius : s.boundRadius();
  e.halfHeight = s.kind == ShapeKind::Capsule && upright ? s.halfLength : 0;
}

// For each mask of eight lanes, the lanes it holds, packed to the front (the four-lane masks
// are the first sixteen rows).
struct CompactTable {
  // scanWide loads a row with an aligned 32-byte load, which faults on a misaligned address.
  alignas(32) uint32_t lanes[256][8];
  uint8_t count[256];
  // Mask 178 has bits 1, 4, 5 and 7 set, so its row begins 1, 4, 5, 7 and its count is 4; the rest
  // of the row stays zero.
  constexpr CompactTable() : lanes{}, count{} {
    for (int m = 0; m < 256; ++m) {
      int n = 0;
      for (int lane = 0; lane < 8; ++lane)
        if (m & (1 << lane)) lanes[m][n++] = static_cast<uint32_t>(lane);
      count[m] = static_cast<uint8_t>(n);
    }
  }
};
constexpr CompactTable kCompact;

// Both features are needed because scanWide is compiled for both, and running it without them
// would be an illegal instruction. The processor is asked once and the answer kept.
bool processorHasEightLanes() {
#if defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  }();
  return has;
#else
  return false;
#endif
}

}  // namespace

// The arrays grow together, so the size of x speaks for all of them. Growing at least twofold
// keeps repeated inserts from copying the arrays each time.
void ShapeGrid::Level::reserve(size_t n) {
  const size_t padded = n + kLanes;  // wide loads past the last entry stay inside
  if (x.size() >= padded) return;
  const size_t grown = std::max(padded, x.size() * 2);
  x.resize(grown, 0);
  y.resize(grown, 0);
  z.resize(grown, 0);
  core.resize(grown, 0);
  halfHeight.resize(grown, 0);
  layerBit.resize(grown, 0);
  tagBit.resize(grown, 0);
  flags.resize(grown, 0);
  slot.resize(grown, 0);
  tag.resize(grown, 0);
  owner.resize(grown, nullptr);
}

// Writes the arrays only; cellStart, the item's index and the cell masks are for the caller to
// keep in step.
void ShapeGrid::Level::place(size_t i, const GridEntry& e, uint32_t slotOfEntry) {
  x[i] = e.x;
  y[i] = e.y;
  z[i] = e.z;
  core[i] = e.core;
  halfHeight[i] = e.halfHeight;
  layerBit[i] = e.layerBit;
  tagBit[i] = e.tag.bit();
  tag[i] = e.tag.id();
  flags[i] = (e.fixed ? kFixed : 0) | (e.approximate ? kApproximate : 0);
  owner[i] = e.owner;
  slot[i] = slotOfEntry;
}

// Exchanges two entries in every array and then corrects their items. The slots have changed
// places by then, so slot[i] already names the item that now sits at i.
void ShapeGrid::Level::swap(uint32_t i, uint32_t j, std::vector<Item>& items) {
  if (i == j) return;
  std::swap(x[i], x[j]);
  std::swap(y[i], y[j]);
  std::swap(z[i], z[j]);
  std::swap(core[i], core[j]);
  std::swap(halfHeight[i], halfHeight[j]);
  std::swap(layerBit[i], layerBit[j]);
  std::swap(tagBit[i], tagBit[j]);
  std::swap(tag[i], tag[j]);
  std::swap(flags[i], flags[j]);
  std::swap(owner[i], owner[j]);
  std::swap(slot[i], slot[j]);
  items[slot[i]].index = i;
  items[slot[j]].index = j;
}

// Moves the entry at i from one cell to another with one swap per boundary crossed, and returns
// its new index. With cellStart {0, 2, 3, 4}, carrying index 0 from cell 0 to cell 2 swaps it to
// 1, then to 2, and leaves cellStart {0, 1, 2, 4}. The caller must store the new cell in the item,
// and the masks are not touched.
uint32_t ShapeGrid::Level::carry(uint32_t i, uint32_t from, uint32_t to, std::vector<Item>& items) {
  reordered = true;
  // Upwards the entry becomes the last of its cell and the boundary above steps down over it;
  // downwards the first, and the boundary below steps up. Cells in between keep their entries.
  while (from < to) {
    const uint32_t last = cellStart[from + 1] - 1;
    swap(i, last, items);
    i = last;
    --cellStart[from + 1];
    ++from;
  }
  while (from > to) {
    const uint32_t first = cellStart[from];
    swap(i, first, items);
    i = first;
    ++cellStart[from];
    --from;
  }
  return i;
}

// Bits can only be added here, which is enough for an arriving entry; one that leaves or changes
// its filter needs refreshBits, as others in the cell may share its bits.
void ShapeGrid::Level::addBits(uint32_t cell, const GridEntry& e) {
  const uint32_t row = cell / static_cast<uint32_t>(nx);
  cellLayers[cell] |= e.layerBit;
  cellTags[cell] |= e.tag.bit();
  rowLayers[row] |= e.layerBit;
  rowTags[row] |= e.tag.bit();
}

// Recomputes a cell's masks from its entries, then its row's from the masks of the row's cells.
// The layerBit and tagBit arrays and cellStart must already be up to date.
void ShapeGrid::Level::refreshBits(uint32_t cell) {
  uint32_t layers = 0, tags = 0;
  for (uint32_t i = cellStart[cell]; i < cellStart[cell + 1]; ++i) {
    layers |= layerBit[i];
    tags |= tagBit[i];
  }
  cellLayers[cell] = layers;
  cellTags[cell] = tags;
  const uint32_t row = cell / static_cast<uint32_t>(nx);
  const size_t first = static_cast<size_t>(row) * static_cast<size_t>(nx);
  layers = tags = 0;
  for (size_t k = first; k < first + static_cast<size_t>(nx); ++k) {
    layers |= cellLayers[k];
    tags |= cellTags[k];
  }
  rowLayers[row] = layers;
  rowTags[row] = tags;
}

ShapeGrid::ShapeGrid(Lanes lanes)
    : runs_(2 * kMaxCellsPerAxis), wide_(lanes == Lanes::Widest && processorHasEightLanes()) {
  float cell = kBaseCell;
  for (Level& level : levels_) {
    level.nominalCell = level.cellSize = cell;
    level.inverse = 1 / cell;
    level.reserve(0);
    cell *= 4;
  }
}

// Picks the first level whose nominal cell is at least the bounding radius; larger shapes, and a
// NaN radius, go to the last. It compares with nominalCell because fit may widen cellSize, and a
// shape's level must not depend on how far the level spans.
int ShapeGrid::levelFor(float boundRadius) const {
  for (int k = 0; k < kLevels - 1; ++k)
    if (boundRadius <= levels_[k].nominalCell) return k;
  return kLevels - 1;
}

// Cells are numbered row by row along x, so neighbours in a row are also neighbours in the arrays.
// The test is negated so that NaN, which fails every comparison, counts as outside.
uint32_t ShapeGrid::cellOf(const Level& level, float x, float z, bool& outside) const {
  const float fx = (x - level.originX) * level.inverse, fz = (z - level.originZ) * level.inverse;
  outside = !(fx >= 0 && fz >= 0 && fx < static_cast<float>(level.nx) && fz < static_cast<float>(level.nz));
  return static_cast<uint32_t>(level.cellZ(z) * level.nx + level.cellX(x));
}

// Files the item under the level and cell its current entry calls for. The item must not be in a
// level already.
void ShapeGrid::enter(uint32_t slot) {
  Item& item = items_[slot];
  item.level = static_cast<uint8_t>(levelFor(item.boundRadius));
  Level& level = levels_[item.level];
  item.cell = cellOf(level, item.entry.x, item.entry.z, item.outside);
  level.outside += item.outside;
  // In at the end, which is the last cell, and carried down to its own.
  level.reserve(level.count + 1);
  const auto end = static_cast<uint32_t>(level.count++);
  // The last cell must own the new entry before carry starts, since carry moves it by shifting
  // cell boundaries.
  ++level.cellStart[level.cells()];
  level.place(end, item.entry, slot);
  item.index = level.carry(end, level.cells() - 1, item.cell, items_);
  level.addBits(item.cell, item.entry);
  level.maxRadius = std::max(level.maxRadius, item.boundRadius);
}

// Needs the level, cell and index under which the item was filed, so it must run before enter
// overwrites them. The level's maxRadius stays as it is: too large a value only widens the search,
// and fit lowers it later.
void ShapeGrid::leave(uint32_t slot) {
  Item& item = items_[slot];
  Level& level = levels_[item.level];
  const uint32_t last = level.cells() - 1;
  // Carried up into the last cell, swapped to the very end, and cut off.
  const uint32_t i = level.carry(item.index, item.cell, last, items_);
  const auto end = static_cast<uint32_t>(level.count - 1);
  level.swap(i, end, items_);
  --level.count;
  --level.cellStart[level.cells()];
  level.outside -= item.outside;
  // The masks are rebuilt after the boundaries have moved, so the departed entry no longer counts.
  level.refreshBits(item.cell);
}

// Slots are the caller's numbers and index items_ directly. The slot must not be live: its item is
// reset here without taking the old entry out of its level.
void ShapeGrid::insert(uint32_t slot, const WorldShape& shape, uint32_t layerBit, Tag tag, bool fixed,
                       Collider* owner) {
  if (slot >= items_.size()) items_.resize(slot + 1);
  Item& item = items_[slot];
  item = Item{};
  fitEntry(item.entry, shape);
  item.entry.layerBit = layerBit;
  item.entry.tag = tag;
  item.entry.fixed = fixed;
  item.entry.owner = owner;
  item.boundRadius = shape.boundRadius();
  item.live = true;
  enter(slot);
}

// A shape that stays in its cell is rewritten in place, without disturbing the order; one that
// changes cell is carried there, and one that changes size class is filed anew.
void ShapeGrid::update(uint32_t slot, const WorldShape& shape) {
  Item& item = items_[slot];
  fitEntry(item.entry, shape);
  item.boundRadius = shape.boundRadius();
  Level& level = levels_[item.level];
  bool outside = false;
  const uint32_t cell = cellOf(level, item.entry.x, item.entry.z, outside);
  if (levelFor(item.boundRadius) != item.level) {
    leave(slot);
    enter(slot);
    return;
  }
  level.outside += outside;
  level.outside -= item.outside;
  item.outside = outside;
  if (cell != item.cell) {
    const uint32_t from = item.cell;
    item.index = level.carry(item.index, from, cell, items_);
    item.cell = cell;
    level.refreshBits(from);
    level.addBits(cell, item.entry);
  }
  level.place(item.index, item.entry, slot);
  level.maxRadius = std::max(level.maxRadius, item.boundRadius);
}

void ShapeGrid::setFilter(uint32_t slot, uint32_t layerBit, Tag tag, bool fixed) {
  Item& item = items_[slot];
  item.entry.layerBit = layerBit;
  item.entry.tag = tag;
  item.entry.fixed = fixed;
  Level& level = levels_[item.level];
  // The arrays must hold the new bits before the masks are recomputed from them.
  level.place(item.index, item.entry, slot);
  level.refreshBits(item.cell);
}

void ShapeGrid::remove(uint32_t slot) {
  leave(slot);
  Item& item = items_[slot];
  item.live = false;
}

void ShapeGrid::rebuild() {
  for (int k = 0; k < kLevels; ++k) {
    Level& level = levels_[k];
    // A few strays in a big level cost little: they only crowd the edge cells. A small level is
    // sorted again after any change, which costs little and keeps each cell in slot order.
    if (level.outside > level.count / 8 + 4 || (level.reordered && level.count <= kSmallLevel)) fit(level, k);
  }
}

// Lays level k out from scratch by a counting sort: measure the bounds, size the grid, count the
// entries of each cell, turn the counts into starts, then place them. Every entry is rewritten
// from its item, so the old arrays need not be in order. Indices taken from this level before are
// void afterwards.
void ShapeGrid::fit(Level& level, int k) {
  float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
  float minZ = minX, maxZ = maxX, maxRadius = 0;
  for (const Item& item : items_) {
    // A shape thrown to infinity (or NaN) has no cell worth sizing the grid for: it stays
    // counted as outside and lands in an edge cell.
    if (!item.live || item.level != k || !std::isfinite(item.entry.x) || !std::isfinite(item.entry.z))
      continue;
    minX = std::min(minX, item.entry.x);
    maxX = std::max(maxX, item.entry.x);
    minZ = std::min(minZ, item.entry.z);
    maxZ = std::max(maxZ, item.entry.z);
    maxRadius = std::max(maxRadius, item.boundRadius);
  }
  // The only place where maxRadius can shrink.
  level.maxRadius = maxRadius;
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;  // nothing placed: one empty cell
  // A level that spans far gets wider cells rather than more of them. The spans are taken in
  // double: two far-flung floats can differ by more than a float holds.
  const double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
  // Cells are square, so the longer span sets the size. Dividing by one less than the limit leaves
  // room for the extra cell added below.
  const double cell = std::max<double>(level.nominalCell, std::max(spanX, spanZ) / (kMaxCellsPerAxis - 1));
  level.cellSize = static_cast<float>(cell);
  level.inverse = static_cast<float>(1 / cell);
  level.originX = minX;
  level.originZ = minZ;
  // A span of 10 with cells of 4 gives 2.5, hence 3 cells. The limit is applied before the cast,
  // as converting a double too large for int is undefined.
  level.nx =
      std::min(kMaxCellsPerAxis, static_cast<int>(std::min<double>(spanX / cell, kMaxCellsPerAxis)) + 1);
  level.nz =
      std::min(kMaxCellsPerAxis, static_cast<int>(std::min<double>(spanZ / cell, kMaxCellsPerAxis)) + 1);
  const size_t cells = level.cells();
  level.cellStart.assign(cells + 1, 0);
  level.cellLayers.assign(cells, 0);
  level.cellTags.assign(cells, 0);
  level.rowLayers.assign(static_cast<size_t>(level.nz), 0);
  level.rowTags.assign(static_cast<size_t>(level.nz), 0);
  level.outside = 0;
  level.reordered = false;
  for (Item& item : items_) {
    if (!item.live || item.level != k) continue;
    item.cell = cellOf(level, item.entry.x, item.entry.z, item.outside);
    level.outside += item.outside;
    // Counted one place up, so that the running sum below turns counts into starts: cells holding
    // 2, 0 and 3 entries give {0, 2, 0, 3}, then {0, 2, 2, 5}.
    ++level.cellStart[item.cell + 1];
  }
  for (size_t i = 1; i <= cells; ++i) level.cellStart[i] += level.cellStart[i - 1];
  std::vector<uint32_t>& cursor = runs_;  // scratch; queries size it again as they need
  // Holds the next free index of each cell; cellStart itself must stay unchanged while the cells
  // fill.
  cursor.assign(level.cellStart.begin(), level.cellStart.end() - 1);
  for (uint32_t slot = 0; slot < items_.size(); ++slot) {
    Item& item = items_[slot];
    if (!item.live || item.level != k) continue;
    item.index = cursor[item.cell]++;
    level.place(item.index, item.entry, slot);
    level.addBits(item.cell, item.entry);
  }
}

namespace {

// The index arrays of one level, read through locals: a vector store may alias anything, and
// would otherwise reload every array's address after each one.
struct Columns {
  const float *x, *y, *z, *halfHeight, *core;
  const uint32_t *layerBit, *tagBit, *flags;
};

struct Sphere {
  float x, y, z, r;
  uint32_t layerMask, tagMask, fixedMask;
};

// The runs' entries the sphere touches, four or eight at a time and without a branch: every
// group writes the indices of its hits, and the cursor moves on by how many there were.
#if defined(__x86_64__)
// `runs` holds n pairs of begin and end.
__attribute__((target("avx2,popcnt"))) uint32_t* scanWide(const Columns& c, const uint32_t* runs, size_t n,
                                                          const Sphere& s, uint32_t* out) {
  const __m256 cx = _mm256_set1_ps(s.x), cy = _mm256_set1_ps(s.y), cz = _mm256_set1_ps(s.z),
               r = _mm256_set1_ps(s.r);
  // Only the sign bit is set, so an xor with it negates h.
  const __m256 negative = _mm256_set1_ps(-0.0f);
  const __m256i layerMask = _mm256_set1_epi32(static_cast<int>(s.layerMask));
  const __m256i tagMask = _mm256_set1_epi32(static_cast<int>(s.tagMask));
  const __m256i fixedMask = _mm256_set1_epi32(static_cast<int>(s.fixedMask));
  const __m256i zero = _mm256_setzero_si256(), lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t first = runs[2 * k], last = runs[2 * k + 1];
    const __m256i end = _mm256_set1_epi32(static_cast<int>(last));
    for (uint32_t i = first; i < last; i += 8) {
      const __m256 qx = _mm256_sub_ps(cx, _mm256_loadu_ps(c.x + i));
      const __m256 qy = _mm256_sub_ps(cy, _mm256_loadu_ps(c.y + i));
      const __m256 qz = _mm256_sub_ps(cz, _mm256_loadu_ps(c.z + i));
      const __m256 h = _mm256_loadu_ps(c.halfHeight + i);
      // Height difference left after clamping to the segment: with h = 1, a qy of 3 leaves 2 and a
      // qy of 0.5 leaves 0. A sphere has h = 0 and keeps qy whole.
      const __m256 dy = _mm256_sub_ps(qy, _mm256_min_ps(_mm256_max_ps(qy, _mm256_xor_ps(h, negative)), h));
      const __m256 d2 =
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(qx, qx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(qz, qz));
      const __m256 reach = _mm256_add_ps(r, _mm256_loadu_ps(c.core + i));
      // Squares are compared to avoid a root, and the ordered comparison makes an entry with a NaN
      // position fail.
      const __m256i near = _mm256_castps_si256(_mm256_cmp_ps(d2, _mm256_mul_ps(reach, reach), _CMP_LE_OQ));
      const __m256i layers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.layerBit + i));
      const __m256i flags = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.flags + i));
      const __m256i tagBits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.tagBit + i));
      // An entry is dropped if it shares no bit with the layer mask or none with the tag mask.
      const __m256i masked = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(layers, layerMask), zero),
                                             _mm256_cmpeq_epi32(_mm256_and_si256(tagBits, tagMask), zero));
      const __m256i allowed = _mm256_cmpeq_epi32(_mm256_and_si256(flags, fixedMask), zero);
      const __m256i base = _mm256_set1_epi32(static_cast<int>(i));
      // Cuts off lanes past the end of the run, which belong to other cells or to the padding: for
      // a group at 8 and an end of 13, lanes 0 to 4 remain.
      const __m256i inRun = _mm256_cmpgt_epi32(end, _mm256_add_epi32(base, lanes));
      const __m256i pass =
          _mm256_andnot_si256(masked, _mm256_and_si256(_mm256_and_si256(near, allowed), inRun));
      const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(pass));
      // Mask 178 in the group at 8 gives 9, 12, 13 and 15, followed by four leftovers. The cursor
      // moves on by 4, so the next store overwrites the leftovers or they lie past the returned
      // end.
      const __m256i packed =
          _mm256_add_epi32(base, _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompact.lanes[bits])));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
      out += __builtin_popcount(static_cast<unsigned>(bits));
    }
  }
  return out;
}

// The same test four lanes at a time, yielding the same hits in the same order. It takes the count
// from the table, since popcnt is not part of baseline x86-64.
uint32_t* scanNarrow(const Columns& c, const uint32_t* runs, size_t n, const Sphere& s, uint32_t* out) {
  const __m128 cx = _mm_set1_ps(s.x), cy = _mm_set1_ps(s.y), cz = _mm_set1_ps(s.z), r = _mm_set1_ps(s.r);
  const __m128 negative = _mm_set1_ps(-0.0f);
  const __m128i layerMask = _mm_set1_epi32(static_cast<int>(s.layerMask));
  const __m128i tagMask = _mm_set1_epi32(static_cast<int>(s.tagMask));
  const __m128i fixedMask = _mm_set1_epi32(static_cast<int>(s.fixedMask));
  const __m128i zero = _mm_setzero_si128(), lanes = _mm_setr_epi32(0, 1, 2, 3);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t first = runs[2 * k], last = runs[2 * k + 1];
    const __m128i end = _mm_set1_epi32(static_cast<int>(last));
    for (uint32_t i = first; i < last; i += 4) {
      const __m128 qx = _mm_sub_ps(cx, _mm_loadu_ps(c.x + i));
      const __m128 qy = _mm_sub_ps(cy, _mm_loadu_ps(c.y + i));
      const __m128 qz = _mm_sub_ps(cz, _mm_loadu_ps(c.z + i));
      const __m128 h = _mm_loadu_ps(c.halfHeight + i);
      const __m128 dy = _mm_sub_ps(qy, _mm_min_ps(_mm_max_ps(qy, _mm_xor_ps(h, negative)), h));
      const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(qx, qx), _mm_mul_ps(dy, dy)), _mm_mul_ps(qz, qz));
      const __m128 reach = _mm_add_ps(r, _mm_loadu_ps(c.core + i));
      const __m128i near = _mm_castps_si128(_mm_cmple_ps(d2, _mm_mul_ps(reach, reach)));
      const __m128i layers = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.layerBit + i));
      const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.flags + i));
      const __m128i tagBits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.tagBit + i));
      const __m128i masked = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(layers, layerMask), zero),
                                          _mm_cmpeq_epi32(_mm_and_si128(tagBits, tagMask), zero));
      const __m128i allowed = _mm_cmpeq_epi32(_mm_and_si128(flags, fixedMask), zero);
      const __m128i base = _mm_set1_epi32(static_cast<int>(i));
      const __m128i inRun = _mm_cmplt_epi32(_mm_add_epi32(base, lanes), end);
      const __m128i pass = _mm_andnot_si128(masked, _mm_and_si128(_mm_and_si128(near, allowed), inRun));
      const int bits = _mm_movemask_ps(_mm_castsi128_ps(pass));
      const __m128i packed =
          _mm_add_epi32(base, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompact.lanes[bits])));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
      out += kCompact.count[bits];
    }
  }
  return out;
}

#endif

}  // namespace

// Collects the entries of one level that the probe touches and its masks admit. The hits are
// indices into the level's arrays, written from the start of hitBuffer_; the returned pointer
// marks their end. The next call overwrites them, and any move within the level makes them stale.
const uint32_t* ShapeGrid::hitsIn(const Level& level, const Probe& p) {
  if (hitBuffer_.size() < level.count + kLanes) hitBuffer_.resize(level.count + kLanes);
  // Entries are filed by centre alone, so the search must reach out by the largest radius in the
  // level; the scan then tests each entry with its own radius.
  const float reach = p.r + level.maxRadius;
  const int z0 = level.cellZ(p.c.z - reach), z1 = level.cellZ(p.c.z + reach);
  // A row gives at most one run for every other cell of it.
  const size_t most = 2 * static_cast<size_t>(z1 - z0 + 1) * (static_cast<size_t>(level.nx) / 2 + 1);
  if (runs_.size() < most) runs_.resize(most);
  const uint32_t* cellStart = level.cellStart.data();
  const uint32_t* cellLayers = level.cellLayers.data();
  const uint32_t* cellTags = level.cellTags.data();
  const float lastX = static_cast<float>(level.nx - 1);
  uint32_t* run = runs_.data();
  for (int row = z0; row <= z1; ++row) {
    const uint32_t layers = level.rowLayers[static_cast<size_t>(row)],
                   tags = level.rowTags[static_cast<size_t>(row)];
    if (!(layers & p.layerMask) || !(tags & p.tagMask)) continue;  // nothing here passes the filter
    // The edge rows also hold whatever lies beyond the grid.
    const float rowStart = level.originZ + static_cast<float>(row) * level.cellSize;
    const float rowMin = row == 0 ? -kHuge : rowStart;
    const float rowMax = row == level.nz - 1 ? kHuge : rowStart + level.cellSize;
    const float dz = std::max(0.0f, std::max(rowMin - p.c.z, p.c.z - rowMax));
    if (dz > reach) continue;
    // With a reach of 5 and a row 3 away, only cells within 4 of the centre along x can matter.
    const float halfChord = std::sqrt(reach * reach - dz * dz);
    // Cells of the chord, clamped to the grid (the comparisons also send NaN to cell 0).
    float from = (p.c.x - halfChord - level.originX) * level.inverse;
    float to = (p.c.x + halfChord - level.originX) * level.inverse;
    from = from > 0 ? (from < lastX ? from : lastX) : 0;
    to = to > 0 ? (to < lastX ? to : lastX) : 0;
    const size_t base = static_cast<size_t>(row) * static_cast<size_t>(level.nx);
    const size_t first = base + static_cast<size_t>(from), last = base + static_cast<size_t>(to);
    // No bit in the row lies outside the masks, so the cells need no look of their own.
    if (!(layers & ~p.layerMask) && !(tags & ~p.tagMask)) {  // everything in the row passes: one run
      run[0] = cellStart[first];
      run[1] = cellStart[last + 1];
      // An empty run is written but not stepped over, so the next one replaces it.
      run += run[0] < run[1] ? 2 : 0;
      continue;
    }
    // Runs of the cells that hold something the filter keeps.
    for (size_t cell = first; cell <= last; ++cell) {
      if (!(cellLayers[cell] & p.layerMask) || !(cellTags[cell] & p.tagMask)) continue;
      const size_t begin = cell;
      // Neighbouring cells that pass are joined, since their entries follow one another in the
      // arrays. The masks are unions over a cell, so the scan still checks each entry.
      while (cell + 1 <= last && (cellLayers[cell + 1] & p.layerMask) && (cellTags[cell + 1] & p.tagMask))
        ++cell;
      run[0] = cellStart[begin];
      run[1] = cellStart[cell + 1];
      run += run[0] < run[1] ? 2 : 0;
    }
  }
  const size_t runCount = static_cast<size_t>(run - runs_.data()) / 2;
  uint32_t* out = hitBuffer_.data();
#if defined(__x86_64__)
  const Columns columns{level.x.data(),          level.y.data(),    level.z.data(),
                        level.halfHeight.data(), level.core.data(), level.layerBit.data(),
                        level.tagBit.data(),     level.flags.data()};
  const Sphere sphere{p.c.x, p.c.y, p.c.z, p.r, p.layerMask, p.tagMask, p.fixedMask};
  return wide_ ? scanWide(columns, runs_.data(), runCount, sphere, out)
               : scanNarrow(columns, runs_.data(), runCount, sphere, out);
#else
  // The plain form of the same scan for other processors: each index is written, but the cursor
  // advances only if the entry passes.
  for (size_t k = 0; k < 2 * runCount; k += 2)
    for (uint32_t i = runs_[k]; i < runs_[k + 1]; ++i) {
      const float qx = p.c.x - level.x[i], qy = p.c.y - level.y[i], qz = p.c.z - level.z[i];
      const float dy = qy - std::min(std::max(qy, -level.halfHeight[i]), level.halfHeight[i]);
      const float r = p.r + level.core[i];
      *out = i;
      out += qx * qx + dy * dy + qz * qz <= r * r && (level.layerBit[i] & p.layerMask) &&
             (level.tagBit[i] & p.tagMask) && !(level.flags[i] & p.fixedMask);
    }
  return out;
#endif
}

}  // namespace sd
