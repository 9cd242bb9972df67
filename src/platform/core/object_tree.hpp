#pragma once
// Scene files and templates as object trees, one format for both:
//
//   {"objects": [
//     {"id": 1, "name": "Door", "tag": "Untagged", "layer": 0, "active": true, "parent": 0,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Zone", "enabled": true, "fields": {"target": {"ref": 2}}}]}]}
//
// Placement is local to the parent; rotation is euler degrees or a quaternion. References
// between objects use the ids of the same file. Building runs in two passes (create every
// object and component, then read the fields) so references may point forward.
//
// A file with more than kMaxTreeObjects objects, or a parent chain deeper than
// kMaxTreeDepth, is refused whole with one log line: no real content comes near either, and
// both would otherwise cost memory or stack without bound. A parent cycle is logged and the
// object that closes it is left without a parent.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class World;
class Scene;
class GameObject;
class Transform;

inline constexpr size_t kMaxTreeObjects = 250'000;
inline constexpr int kMaxTreeDepth = 1000;

class ObjectTreeBuilder {
 public:
  ObjectTreeBuilder(World& world, Scene* scene, const nlohmann::json& doc, std::string file);
  // Creates up to `budget` more objects with their components; true when all exist.
  bool createSome(size_t budget);
  // Parents, active flags and fields; call once every object exists. The objects stay asleep
  // until World::activateBuilt.
  void finish();
  size_t total() const { return entries_.size(); }
  size_t created() const { return next_; }
  const std::vector<GameObject*>& built() const { return built_; }
  // The first object without a parent (a template's root); null when the file has none.
  GameObject* root() const;
  const std::string& file() const { return file_; }

 private:
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    std::string where;
  };
  // Parent of each entry by index: kNoParent, or kUnresolved when "parent" names no object of
  // the file (finish reports it).
  static constexpr size_t kNoParent = SIZE_MAX, kUnresolved = SIZE_MAX - 1;
  // Fills parents_, breaking cycles; false after one log line when a chain is too deep.
  bool resolveParents();
  static void attach(Transform& child, Transform& parent);

  World& world_;
  Scene* scene_;
  std::vector<const nlohmann::json*> entries_;
  std::vector<size_t> parents_;
  std::string file_;
  ReadContext ctx_;
  size_t next_ = 0;
  std::vector<GameObject*> built_;
  std::vector<Pending> pending_;
};

// Writes `root` and its descendants in the file format above. In clone mode references to
// objects outside the tree are written as live handles.
nlohmann::json writeObjectTree(const GameObject& root, WriteContext::Mode mode);
// The described fields of one component.
nlohmann::json writeComponentFields(const Component& c, WriteContext& ctx);

}  // namespace sd
