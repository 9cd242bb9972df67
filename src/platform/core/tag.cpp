/*
 * Interns tag names into 16-bit ids held in one process-wide table. A name seen for the first time
 * takes the next free id, while a lookup through find leaves the table unchanged. Tag sets keep
 * the ids beside a mask of their bits.
 */
#include "platform/core/tag.hpp"

#include <cassert>
#include <deque>
#include <limits>
#include <unordered_map>

namespace sd {
namespace {

struct TagTable {
  // A deque keeps every name where it was, so name() can hand out references.
  std::deque<std::string> names;
  // The keys view the strings in `names`, so a name must be stored there before its id is entered,
  // and never removed or altered.
  std::unordered_map<std::string_view, uint16_t> ids;

  TagTable() {
    // The order of the constants in `tags`.
    for (const char* n :
         {"Untagged", "Player", "Enemy", "Ally", "civil", "Melee", "Wall", "PlayerVehicle", "TrafficCar",
          "MainCamera", "Minimap", "SpawnPoint", "WayPoint", "arrow", "arrowCar"})
      add(n);
  }
  // Callers look the name up first; the fifteen starting names take ids 0 to 14, so the next new
  // one gets 15.
  uint16_t add(std::string_view name) {
    assert(names.size() < std::numeric_limits<uint16_t>::max());
    const auto id = static_cast<uint16_t>(names.size());
    names.emplace_back(name);
    ids.emplace(names.back(), id);
    return id;
  }
};

TagTable& table() {
  // Built on first use, so a Tag made from a string during static initialisation finds the table
  // ready.
  static TagTable t;
  return t;
}

}  // namespace

Tag::Tag(std::string_view name) {
  TagTable& t = table();
  const auto it = t.ids.find(name);
  id_ = it != t.ids.end() ? it->second : t.add(name);
}

bool Tag::find(std::string_view name, Tag& out) {
  const TagTable& t = table();
  const auto it = t.ids.find(name);
  if (it == t.ids.end()) {
    out = Tag();
    return false;
  }
  out = Tag::fromId(it->second);
  return true;
}

const std::string& Tag::name() const { return table().names[id_]; }

void TagSet::add(Tag t) {
  // A repeated tag takes no second place, so it cannot use up the capacity.
  for (int i = 0; i < count_; ++i)
    if (ids_[i] == t.id()) return;
  assert(count_ < kCapacity);
  if (count_ == kCapacity) return;
  ids_[count_++] = t.id();
  bits_ |= t.bit();
}

}  // namespace sd
