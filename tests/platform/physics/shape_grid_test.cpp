#include "platform/physics/shape_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "platform/physics/collider.hpp"

namespace sd {
namespace {

// The index against brute force, through a long random history of colliders that come, move,
// grow, change layer or tag and leave, with rebuilds in between, for both widths of its scan.
// Queries filter by layer, and often by a set of tags, as the game's searches do; the tags are
// many more than the 32 bits of the index, so tags that share a bit must still be told apart.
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
    Tag tag;
    bool fixed = false;
    bool live = false;
  };

  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
  Tag randomTag() { return tags_[std::uniform_int_distribution<size_t>(0, tags_.size() - 1)(random_)]; }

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
      it.tag = randomTag();
      it.fixed = uniform(0, 1) < 0.3f;
      grid_.insert(slot, it.shape, it.layerBit, it.tag, it.fixed, it.owner.get());
      it.live = true;
    } else if (what < 0.6f) {  // a small step, or a jump
      const float reach = what < 0.5f ? 0.3f : 40.0f;
      it.shape.center += Vec3{uniform(-reach, reach), uniform(-0.2f, 0.2f), uniform(-reach, reach)};
      grid_.update(slot, it.shape);
    } else if (what < 0.7f) {
      it.shape = randomShape();
      grid_.update(slot, it.shape);
    } else if (what < 0.75f) {
      it.layerBit = 1u << std::uniform_int_distribution<int>(0, 3)(random_);
      it.fixed = !it.fixed;
      grid_.setFilter(slot, it.layerBit, it.tag, it.fixed);
    } else if (what < 0.8f) {  // retagged
      it.tag = randomTag();
      grid_.setFilter(slot, it.layerBit, it.tag, it.fixed);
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
    TagSet wanted;  // empty half of the time: every tag
    std::vector<Tag> names;
    if (uniform(0, 1) < 0.5f)
      for (int n = std::uniform_int_distribution<int>(1, 3)(random_); n > 0; --n) {
        names.push_back(randomTag());
        wanted.add(names.back());
      }
    std::vector<const Collider*> expected, found;
    for (const Item& it : items_)
      if (it.live && (it.layerBit & mask) && !(skipFixed && it.fixed) && hasTag(names, it.tag) &&
          overlapsSphere(it.shape, c, r))
        expected.push_back(it.owner.get());
    grid_.query(c, r, GridFilter{mask, &wanted, skipFixed}, [&](const GridHit& h) {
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
    // The collecting form finds the same, with the exact test of approximate shapes.
    std::vector<Collider*> collected;
    grid_.collect(c, r, GridFilter{mask, &wanted, false}, collected, [&](const Collider* owner) {
      const auto it =
          std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.owner.get() == owner; });
      return overlapsSphere(it->shape, c, r);
    });
    std::vector<const Collider*> all;
    for (const Item& it : items_)
      if (it.live && (it.layerBit & mask) && hasTag(names, it.tag) && overlapsSphere(it.shape, c, r))
        all.push_back(it.owner.get());
    std::vector<const Collider*> got(collected.begin(), collected.end());
    std::sort(all.begin(), all.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, all);
  }

  // Brute force: the wanted names one by one, not the set's bits.
  static bool hasTag(const std::vector<Tag>& wanted, Tag t) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), t) != wanted.end();
  }

  ShapeGrid grid_;
  std::vector<Item> items_;
  std::mt19937 random_{7};
  std::vector<Tag> tags_ = [] {
    std::vector<Tag> t{tags::Untagged, tags::Player, tags::Enemy, tags::Ally};
    for (int i = 0; i < 40; ++i) t.emplace_back("grid test tag " + std::to_string(i));
    return t;
  }();
};

TEST(ShapeGrid, FindsExactlyWhatBruteForceFinds) {
  for (const auto lanes : {ShapeGrid::Lanes::Widest, ShapeGrid::Lanes::Four}) {
    GridHistory history(lanes);
    history.run();
    if (HasFatalFailure()) return;
  }
}

// Content can throw a shape to infinity, to NaN or to the two ends of the float range; the
// grid must size itself from the sane ones, keep the wild ones as strays, and still find a
// neighbour beside the sane ones.
TEST(ShapeGrid, WildPositionsLeaveTheGridSound) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  const std::vector<std::vector<Vec3>> cases = {
      {{std::nanf(""), 0, 0}, {0, 0, std::nanf("")}},
      {{kInf, 0, 0}, {-kInf, 0, -kInf}},
      {{kMax, 0, kMax}, {-kMax, 0, -kMax}},
  };
  for (const auto& wild : cases) {
    ShapeGrid grid(ShapeGrid::Lanes::Widest);
    std::vector<std::unique_ptr<BoxCollider>> owners;
    auto add = [&](Vec3 at) {
      WorldShape s;
      s.kind = ShapeKind::Sphere;
      s.radius = 0.5f;
      s.center = at;
      owners.push_back(std::make_unique<BoxCollider>());
      grid.insert(static_cast<uint32_t>(owners.size() - 1), s, 1, tags::Untagged, false, owners.back().get());
    };
    // Enough strays that the next rebuild fits the level again.
    for (int i = 0; i < 8; ++i)
      for (const Vec3& at : wild) add(at);
    add({3, 0, 4});
    const Collider* sane = owners.back().get();
    grid.rebuild();
    std::vector<Collider*> found;
    grid.collect({3, 0, 4.2f}, 1, GridFilter{1, nullptr, false}, found, [](const Collider*) { return true; });
    EXPECT_NE(std::find(found.begin(), found.end(), sane), found.end());
  }
}

}  // namespace
}  // namespace sd
