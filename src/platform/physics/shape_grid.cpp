#include "platform/physics/shape_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sd {
namespace {

constexpr float kHuge = 1e30f;

void fit(GridEntry& e, const WorldShape& s) {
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
  alignas(32) uint32_t lanes[256][8];
  uint8_t count[256];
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

void ShapeGrid::Level::resize(size_t n) {
  count = n;
  const size_t padded = n + kLanes;  // wide loads past the last entry stay inside
  x.assign(padded, 0);
  y.assign(padded, 0);
  z.assign(padded, 0);
  core.assign(padded, 0);
  halfHeight.assign(padded, 0);
  layerBit.assign(padded, 0);
  flags.assign(padded, 0);
  owner.assign(padded, nullptr);
}

void ShapeGrid::Level::place(size_t i, const GridEntry& e) {
  x[i] = e.x;
  y[i] = e.y;
  z[i] = e.z;
  core[i] = e.core;
  halfHeight[i] = e.halfHeight;
  layerBit[i] = e.layerBit;
  flags[i] = (e.fixed ? kFixed : 0) | (e.approximate ? kApproximate : 0);
  owner[i] = e.owner;
}

ShapeGrid::ShapeGrid(Lanes lanes)
    : runs_(2 * kMaxCellsPerAxis), wide_(lanes == Lanes::Widest && processorHasEightLanes()) {
  float cell = kBaseCell;
  for (Level& level : levels_) {
    level.nominalCell = level.cellSize = cell;
    level.inverse = 1 / cell;
    level.resize(0);
    cell *= 4;
  }
}

int ShapeGrid::levelFor(float boundRadius) const {
  for (int k = 0; k < kLevels - 1; ++k)
    if (boundRadius <= levels_[k].nominalCell) return k;
  return kLevels - 1;
}

bool ShapeGrid::touches(const GridEntry& e, const Probe& p) {
  const float qx = p.c.x - e.x, qy = p.c.y - e.y, qz = p.c.z - e.z;
  const float dy = qy - std::min(std::max(qy, -e.halfHeight), e.halfHeight);
  const float reach = p.r + e.core;
  return qx * qx + dy * dy + qz * qz <= reach * reach && (e.layerBit & p.layerMask) != 0 &&
         !((e.fixed ? kFixed : 0u) & p.fixedMask);
}

namespace {

// The index arrays of one level, read through locals: a vector store may alias anything, and
// would otherwise reload every array's address after each one.
struct Columns {
  const float *x, *y, *z, *halfHeight, *core;
  const uint32_t *layerBit, *flags;
};

struct Sphere {
  float x, y, z, r;
  uint32_t layerMask, fixedMask;
};

// The runs' entries the sphere touches, four or eight at a time and without a branch: every
// group writes the indices of its hits, and the cursor moves on by how many there were.
#if defined(__x86_64__)
// `runs` holds n pairs of begin and end.
__attribute__((target("avx2,popcnt"))) uint32_t* scanWide(const Columns& c, const uint32_t* runs, size_t n,
                                                          const Sphere& s, uint32_t* out) {
  const __m256 cx = _mm256_set1_ps(s.x), cy = _mm256_set1_ps(s.y), cz = _mm256_set1_ps(s.z),
               r = _mm256_set1_ps(s.r);
  const __m256 negative = _mm256_set1_ps(-0.0f);
  const __m256i layerMask = _mm256_set1_epi32(static_cast<int>(s.layerMask));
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
      const __m256 dy = _mm256_sub_ps(qy, _mm256_min_ps(_mm256_max_ps(qy, _mm256_xor_ps(h, negative)), h));
      const __m256 d2 =
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(qx, qx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(qz, qz));
      const __m256 reach = _mm256_add_ps(r, _mm256_loadu_ps(c.core + i));
      const __m256i near = _mm256_castps_si256(_mm256_cmp_ps(d2, _mm256_mul_ps(reach, reach), _CMP_LE_OQ));
      const __m256i layers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.layerBit + i));
      const __m256i flags = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.flags + i));
      const __m256i masked = _mm256_cmpeq_epi32(_mm256_and_si256(layers, layerMask), zero);
      const __m256i allowed = _mm256_cmpeq_epi32(_mm256_and_si256(flags, fixedMask), zero);
      const __m256i base = _mm256_set1_epi32(static_cast<int>(i));
      const __m256i inRun = _mm256_cmpgt_epi32(end, _mm256_add_epi32(base, lanes));
      const __m256i pass =
          _mm256_andnot_si256(masked, _mm256_and_si256(_mm256_and_si256(near, allowed), inRun));
      const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(pass));
      const __m256i packed =
          _mm256_add_epi32(base, _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompact.lanes[bits])));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
      out += __builtin_popcount(static_cast<unsigned>(bits));
    }
  }
  return out;
}

uint32_t* scanNarrow(const Columns& c, const uint32_t* runs, size_t n, const Sphere& s, uint32_t* out) {
  const __m128 cx = _mm_set1_ps(s.x), cy = _mm_set1_ps(s.y), cz = _mm_set1_ps(s.z), r = _mm_set1_ps(s.r);
  const __m128 negative = _mm_set1_ps(-0.0f);
  const __m128i layerMask = _mm_set1_epi32(static_cast<int>(s.layerMask));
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
      const __m128i masked = _mm_cmpeq_epi32(_mm_and_si128(layers, layerMask), zero);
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

const uint32_t* ShapeGrid::hitsIn(const Level& level, const Probe& p) {
  if (hitBuffer_.size() < level.count + kLanes) hitBuffer_.resize(level.count + kLanes);
  const float reach = p.r + level.maxRadius;
  const int z0 = level.cellZ(p.c.z - reach), z1 = level.cellZ(p.c.z + reach);
  const uint32_t* cellStart = level.cellStart.data();
  const float lastX = static_cast<float>(level.nx - 1);
  uint32_t* run = runs_.data();
  for (int row = z0; row <= z1; ++row) {
    // The edge rows also hold whatever lies beyond the grid.
    const float rowStart = level.originZ + static_cast<float>(row) * level.cellSize;
    const float rowMin = row == 0 ? -kHuge : rowStart;
    const float rowMax = row == level.nz - 1 ? kHuge : rowStart + level.cellSize;
    const float dz = std::max(0.0f, std::max(rowMin - p.c.z, p.c.z - rowMax));
    if (dz > reach) continue;
    const float halfChord = std::sqrt(reach * reach - dz * dz);
    // Cells of the chord, clamped to the grid (the comparisons also send NaN to cell 0).
    float from = (p.c.x - halfChord - level.originX) * level.inverse;
    float to = (p.c.x + halfChord - level.originX) * level.inverse;
    from = from > 0 ? (from < lastX ? from : lastX) : 0;
    to = to > 0 ? (to < lastX ? to : lastX) : 0;
    const size_t base = static_cast<size_t>(row) * static_cast<size_t>(level.nx);
    run[0] = cellStart[base + static_cast<size_t>(from)];
    run[1] = cellStart[base + static_cast<size_t>(to) + 1];
    run += run[0] < run[1] ? 2 : 0;
  }
  const size_t runCount = static_cast<size_t>(run - runs_.data()) / 2;
  uint32_t* out = hitBuffer_.data();
#if defined(__x86_64__)
  const Columns columns{level.x.data(),    level.y.data(),        level.z.data(),    level.halfHeight.data(),
                        level.core.data(), level.layerBit.data(), level.flags.data()};
  const Sphere sphere{p.c.x, p.c.y, p.c.z, p.r, p.layerMask, p.fixedMask};
  return wide_ ? scanWide(columns, runs_.data(), runCount, sphere, out)
               : scanNarrow(columns, runs_.data(), runCount, sphere, out);
#else
  for (size_t k = 0; k < 2 * runCount; k += 2)
    for (uint32_t i = runs_[k]; i < runs_[k + 1]; ++i) {
      GridEntry e;
      e.x = level.x[i];
      e.y = level.y[i];
      e.z = level.z[i];
      e.core = level.core[i];
      e.halfHeight = level.halfHeight[i];
      e.layerBit = level.layerBit[i];
      e.fixed = (level.flags[i] & kFixed) != 0;
      *out = i;
      out += touches(e, p);
    }
  return out;
#endif
}

void ShapeGrid::insert(uint32_t slot, const WorldShape& shape, uint32_t layerBit, bool fixed,
                       Collider* owner) {
  if (slot >= items_.size()) items_.resize(slot + 1);
  Item& item = items_[slot];
  item = Item{};
  fit(item.entry, shape);
  item.entry.layerBit = layerBit;
  item.entry.fixed = fixed;
  item.entry.owner = owner;
  item.boundRadius = shape.boundRadius();
  item.live = true;
  item.migrant = true;
  migrants_.push_back(slot);
  dirty_ = true;
}

void ShapeGrid::makeMigrant(uint32_t slot) {
  Item& item = items_[slot];
  levels_[item.level].layerBit[item.index] = 0;
  item.migrant = true;
  migrants_.push_back(slot);
  dirty_ = true;
}

void ShapeGrid::update(uint32_t slot, const WorldShape& shape) {
  Item& item = items_[slot];
  fit(item.entry, shape);
  item.boundRadius = shape.boundRadius();
  if (item.migrant) return;
  Level& level = levels_[item.level];
  if (levelFor(item.boundRadius) != item.level || cellOf(level, item.entry.x, item.entry.z) != item.cell) {
    makeMigrant(slot);
    return;
  }
  level.place(item.index, item.entry);
  level.maxRadius = std::max(level.maxRadius, item.boundRadius);
}

void ShapeGrid::setFilter(uint32_t slot, uint32_t layerBit, bool fixed) {
  Item& item = items_[slot];
  item.entry.layerBit = layerBit;
  item.entry.fixed = fixed;
  if (!item.migrant) levels_[item.level].place(item.index, item.entry);
}

void ShapeGrid::remove(uint32_t slot) {
  Item& item = items_[slot];
  if (item.migrant) {
    auto it = std::find(migrants_.begin(), migrants_.end(), slot);
    *it = migrants_.back();
    migrants_.pop_back();
  } else {
    levels_[item.level].layerBit[item.index] = 0;
  }
  item.live = false;
  item.migrant = false;
  dirty_ = true;
}

void ShapeGrid::rebuild() {
  if (!dirty_) return;
  dirty_ = false;
  struct Extent {
    float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();
    float maxRadius = 0;
    uint32_t count = 0;
  } extent[kLevels];
  for (Item& item : items_) {
    if (!item.live) continue;
    item.level = static_cast<uint8_t>(levelFor(item.boundRadius));
    Extent& e = extent[item.level];
    e.minX = std::min(e.minX, item.entry.x);
    e.maxX = std::max(e.maxX, item.entry.x);
    e.minZ = std::min(e.minZ, item.entry.z);
    e.maxZ = std::max(e.maxZ, item.entry.z);
    e.maxRadius = std::max(e.maxRadius, item.boundRadius);
    ++e.count;
  }
  for (int k = 0; k < kLevels; ++k) {
    Level& level = levels_[k];
    const Extent& e = extent[k];
    level.resize(e.count);
    level.maxRadius = e.maxRadius;
    if (e.count == 0) {
      level.nx = level.nz = 1;
      level.cellStart.assign(2, 0);
      continue;
    }
    // A level that spans far gets wider cells rather than more of them.
    const float span = std::max(e.maxX - e.minX, e.maxZ - e.minZ);
    level.cellSize = std::max(level.nominalCell, span / static_cast<float>(kMaxCellsPerAxis - 1));
    level.inverse = 1 / level.cellSize;
    level.originX = e.minX;
    level.originZ = e.minZ;
    level.nx = std::min(kMaxCellsPerAxis, static_cast<int>((e.maxX - e.minX) * level.inverse) + 1);
    level.nz = std::min(kMaxCellsPerAxis, static_cast<int>((e.maxZ - e.minZ) * level.inverse) + 1);
    level.cellStart.assign(static_cast<size_t>(level.nx) * static_cast<size_t>(level.nz) + 1, 0);
  }
  for (Item& item : items_) {
    if (!item.live) continue;
    Level& level = levels_[item.level];
    item.cell = cellOf(level, item.entry.x, item.entry.z);
    ++level.cellStart[item.cell + 1];
  }
  for (Level& level : levels_) {
    for (size_t i = 1; i < level.cellStart.size(); ++i) level.cellStart[i] += level.cellStart[i - 1];
    level.cursor.assign(level.cellStart.begin(), level.cellStart.end() - 1);
  }
  for (Item& item : items_) {
    if (!item.live) continue;
    Level& level = levels_[item.level];
    item.index = level.cursor[item.cell]++;
    level.place(item.index, item.entry);
    item.migrant = false;
  }
  migrants_.clear();
}

}  // namespace sd
