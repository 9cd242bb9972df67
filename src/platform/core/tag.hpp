#pragma once
// Tags: the names scene objects carry ("Player", "Enemy", a zone's name) and code compares.
// Each distinct name is interned once into a small integer id, so comparing two tags, a find by
// tag and the tag filter of a physics query are integer comparisons, never string compares.
//
// The table of names is process-wide, like the type and object registries: an id is a name's
// spelling, not a value of the run, and the same name has the same id in every world. The
// shared tags of the game have fixed ids (the constants in `tags`), so code that compares them
// looks nothing up. Interning a new name (a tag set from content, or a literal compared for the
// first time) takes a lookup; hot paths keep a Tag instead of a string. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sd {

class Tag {
 public:
  // "Untagged".
  constexpr Tag() = default;
  // The tag of that name, interned on first use.
  Tag(std::string_view name);  // NOLINT: a tag is its name
  Tag(const char* name) : Tag(std::string_view(name)) {}
  Tag(const std::string& name) : Tag(std::string_view(name)) {}

  // The tag of that name if some code or content has used it; else "Untagged" and false.
  static bool find(std::string_view name, Tag& out);

  const std::string& name() const;
  constexpr uint16_t id() const { return id_; }
  // The tag's bit in the query filters: ids share a bit every 32 names, so a matching bit
  // still needs the id compared (TagSet::contains does both).
  constexpr uint32_t bit() const { return 1u << (id_ & 31u); }

  constexpr bool operator==(const Tag&) const = default;

  // The tag of an id the table holds (the shared tags below, or an id read back from an index).
  static constexpr Tag fromId(uint16_t id) { return Tag(id, 0); }

 private:
  constexpr Tag(uint16_t id, int) : id_(id) {}
  uint16_t id_ = 0;
};

// The shared tags of the game, in the order the table starts with.
namespace tags {
inline constexpr Tag Untagged = Tag::fromId(0);
inline constexpr Tag Player = Tag::fromId(1);
inline constexpr Tag Enemy = Tag::fromId(2);
inline constexpr Tag Ally = Tag::fromId(3);
inline constexpr Tag civil = Tag::fromId(4);
inline constexpr Tag Melee = Tag::fromId(5);
inline constexpr Tag Wall = Tag::fromId(6);
inline constexpr Tag PlayerVehicle = Tag::fromId(7);
inline constexpr Tag TrafficCar = Tag::fromId(8);
inline constexpr Tag MainCamera = Tag::fromId(9);
inline constexpr Tag Minimap = Tag::fromId(10);
inline constexpr Tag SpawnPoint = Tag::fromId(11);
inline constexpr Tag WayPoint = Tag::fromId(12);
inline constexpr Tag arrow = Tag::fromId(13);
inline constexpr Tag arrowCar = Tag::fromId(14);
}  // namespace tags

// A few tags a query keeps (a collider whose object carries any of them passes); empty keeps
// every tag. The union of their bits lets an index skip whole cells without one of them.
class TagSet {
 public:
  static constexpr int kCapacity = 8;
  constexpr TagSet() = default;
  TagSet(std::initializer_list<Tag> tags) {
    for (Tag t : tags) add(t);
  }
  // Beyond kCapacity tags the set asserts; a query that needs more filters by layer instead.
  void add(Tag t);
  bool empty() const { return count_ == 0; }
  uint32_t bits() const { return bits_; }
  bool contains(Tag t) const {
    if (count_ == 0) return true;
    if (!(bits_ & t.bit())) return false;
    for (int i = 0; i < count_; ++i)
      if (ids_[i] == t.id()) return true;
    return false;
  }

 private:
  uint32_t bits_ = 0;
  uint16_t ids_[kCapacity] = {};
  uint8_t count_ = 0;
};

}  // namespace sd
