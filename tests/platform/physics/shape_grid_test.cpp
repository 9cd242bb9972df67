#include "platform/physics/shape_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "platform/physics/collider.hpp"

namespace sd {
namespace {

// The index against brute force, through a long random history of colliders that come, move,
// grow, change layer and leave, with rebuilds in between, for both widths of its scan.
class GridHistory {
 public:
  explicit GridHistory(ShapeGrid::Lanes lanes) : grid_(lanes) {}

  void run() {
    for (int round = 0; round < 60; ++round) {
      for (int i = 0; i < 25; ++i) change();
      if (round % 3 == 0) grid_.rebuild();
      for (int q = 0; q < 20; ++q) query();
    }
  }

 private:
  struct Item {
    std::unique_ptr<BoxCollider> owner;  // stands for a collider; never simulated
    WorldShape shape;
    uint32_t layerBit = 1;
    bool fixed = false;
    bool live = false;
  };

  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }

  WorldShape randomShape() {
    WorldShape s;
    // Mostly a crowd on a plaza, some far off (beyond the grid's bounds), a few big pieces.
    const bool far = uniform(0, 1) < 0.05f;
    s.center = {uniform(-60, 60) * (far ? 20 : 1), uniform(-2, 4), uniform(-60, 60) * (far ? 20 : 1)};
    const float size = uniform(0, 1) < 0.1f ? uniform(5, 300) : uniform(0.1f, 1.5f);
    const Quat q = Quat::euler(uniform(0, 360), uniform(0, 360), uniform(0, 360));
    switch (std::uniform_int_distribution<int>(0, 3)(random_)) {
      case 0:
        s.kind = ShapeKind::Sphere;
        s.radius = size;
        break;
      case 1:  // upright, as a character stands
        s.kind = ShapeKind::Capsule;
        s.radius = size * 0.4f;
        s.halfLength = size;
        break;
      case 2:
        s.kind = ShapeKind::Capsule;
        s.axis[0] = q * Vec3::up();
        s.radius = size * 0.3f;
        s.halfLength = size;
        break;
      default:
        s.kind = ShapeKind::Box;
        s.axis[0] = q * Vec3::right();
        s.axis[1] = q * Vec3::up();
        s.axis[2] = q * Vec3::forward();
        s.halfExtents = {size, size * 0.5f, size * 0.7f};
        break;
    }
    return s;
  }

  void change() {
    const auto slot = std::uniform_int_distribution<uint32_t>(0, 299)(random_);
    if (slot >= items_.size()) items_.resize(slot + 1);
    Item& it = items_[slot];
    if (!it.owner) it.owner = std::make_unique<BoxCollider>();
    const float what = uniform(0, 1);
    if (!it.live) {
      it.shape = randomShape();
      it.layerBit = 1u << std::uniform_int_distribution<int>(0, 3)(random_);
      it.fixed = uniform(0, 1) < 0.3f;
      grid_.insert(slot, it.shape, it.layerBit, it.fixed, it.owner.get());
      it.live = true;
    } else if (what < 0.6f) {  // a small step, or a jump
      const float reach = what < 0.5f ? 0.3f : 40.0f;
      it.shape.center += Vec3{uniform(-reach, reach), uniform(-0.2f, 0.2f), uniform(-reach, reach)};
      grid_.update(slot, it.shape);
    } else if (what < 0.7f) {
      it.shape = randomShape();
      grid_.update(slot, it.shape);
    } else if (what < 0.8f) {
      it.layerBit = 1u << std::uniform_int_distribution<int>(0, 3)(random_);
      it.fixed = !it.fixed;
      grid_.setFilter(slot, it.layerBit, it.fixed);
    } else {
      grid_.remove(slot);
      it.live = false;
    }
  }

  void query() {
    const Vec3 c{uniform(-70, 70), uniform(-3, 5), uniform(-70, 70)};
    const float r = uniform(0, 1) < 0.2f ? uniform(0, 2) : uniform(2, 30);
    const uint32_t mask = std::uniform_int_distribution<uint32_t>(1, 15)(random_);
    const bool skipFixed = uniform(0, 1) < 0.3f;
    std::vector<const Collider*> expected, found;
    for (const Item& it : items_)
      if (it.live && (it.layerBit & mask) && !(skipFixed && it.fixed) && overlapsSphere(it.shape, c, r))
        expected.push_back(it.owner.get());
    grid_.query(c, r, mask, skipFixed, [&](const GridHit& h) {
      const auto it =
          std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.owner.get() == h.owner; });
      ASSERT_NE(it, items_.end());
      if (h.approximate && !overlapsSphere(it->shape, c, r)) return;
      EXPECT_FALSE(!h.approximate && !overlapsSphere(it->shape, c, r)) << "reported as exact, yet apart";
      found.push_back(h.owner);
    });
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, expected) << "query at (" << c.x << ", " << c.y << ", " << c.z << ") r " << r;
  }

  ShapeGrid grid_;
  std::vector<Item> items_;
  std::mt19937 random_{7};
};

TEST(ShapeGrid, FindsExactlyWhatBruteForceFinds) {
  for (const auto lanes : {ShapeGrid::Lanes::Widest, ShapeGrid::Lanes::Four}) {
    GridHistory history(lanes);
    history.run();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace sd
