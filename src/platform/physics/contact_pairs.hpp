#pragma once
// The contact pairs of one kind (trigger or collision) in one space: this step's pairs are
// compared with the previous step's, so each pair is new exactly once and ends exactly once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/vec.hpp"

namespace sd {

class Collider;

struct ContactPair {
  uint64_t key = 0;       // the two colliders' serials, the older one in the high half
  Collider* a = nullptr;  // the older collider
  Collider* b = nullptr;
  Vec3 point, normal, relativeVelocity;  // collisions only: normal from b towards a, velocity a - b
};

class PairSet {
 public:
  static uint64_t key(uint32_t older, uint32_t newer) { return (uint64_t{older} << 32) | newer; }

  void begin() { current_.clear(); }
  void add(const ContactPair& p) { current_.push_back(p); }

  // Ends the step: calls enter(pair) for each pair new in this step and exit(pair) for each
  // pair of the previous step that is gone, both in key order.
  template <class Enter, class Exit>
  void finish(Enter&& enter, Exit&& exit) {
    std::sort(current_.begin(), current_.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
                   current_.end());
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
      if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
        exit(previous_[i++]);
      } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
        enter(current_[j++]);
      } else {
        ++i, ++j;
      }
    }
    previous_.swap(current_);
  }

  // Forgets the pairs of a collider that leaves, calling exit(pair) for each.
  template <class Exit>
  void drop(uint32_t serial, Exit&& exit) {
    std::erase_if(previous_, [&](const ContactPair& p) {
      const bool involved =
          static_cast<uint32_t>(p.key >> 32) == serial || static_cast<uint32_t>(p.key) == serial;
      if (involved) exit(p);
      return involved;
    });
  }

  void clear() {
    previous_.clear();
    current_.clear();
  }

 private:
  std::vector<ContactPair> previous_, current_;
};

}  // namespace sd
