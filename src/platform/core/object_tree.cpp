/*
 * Turns a json document into sleeping objects and writes an object tree back in the same format.
 * The constructor keeps pointers into the document, so the document has to live until finish() is
 * done. Parents are settled first as indexes, createSome() then makes objects and components in
 * file order, and finish() applies placement, flags and fields once references have their targets.
 * entries_, parents_ and built_ share one index, which is why a skipped entry still takes a null
 * place in built_. A refused document leaves entries_ empty, and the later calls then build
 * nothing.
 */
#include "platform/core/object_tree.hpp"

#include <functional>
#include <unordered_map>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

using nlohmann::json;

ObjectTreeBuilder::ObjectTreeBuilder(World& world, Scene* scene, const json& doc, std::string file)
    : world_(world), scene_(scene), file_(std::move(file)), ctx_(file_) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    log::error("{}: expected {{\"objects\": [...]}}; nothing is built", file_);
    return;
  }
  if (doc["objects"].size() > kMaxTreeObjects) {
    log::error("{}: {} objects, more than the {} a file may hold; nothing is built", file_,
               doc["objects"].size(), kMaxTreeObjects);
    return;
  }
  for (const auto& o : doc["objects"]) entries_.push_back(&o);
  if (!resolveParents()) entries_.clear();
}

bool ObjectTreeBuilder::resolveParents() {
  // The same ids createSome() will register: integers, the first of a repeated one wins.
  std::unordered_map<int64_t, size_t> indexOf;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const json& e = *entries_[i];
    if (e.is_object() && e.contains("id") && e["id"].is_number_integer())
      indexOf.try_emplace(e["id"].get<int64_t>(), i);
  }
  parents_.assign(entries_.size(), kNoParent);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const json& e = *entries_[i];
    if (!e.is_object() || !e.contains("parent")) continue;
    const json& p = e["parent"];
    // Null and zero both mean no parent, so an object whose id is 0 cannot be named as one. Any
    // other value that matches no id, a text included, becomes kUnresolved and leaves the object a
    // root.
    if (p.is_null() || (p.is_number_integer() && p == 0)) continue;
    const auto it = p.is_number_integer() ? indexOf.find(p.get<int64_t>()) : indexOf.end();
    parents_[i] = it == indexOf.end() ? kUnresolved : it->second;
  }

  // Depth of every entry, walking each chain once: linear in the number of objects whatever
  // the order of the file. The walk keeps its own stack, so a long chain costs no call depth.
  enum : uint8_t { kUnseen, kOnPath, kDone };
  std::vector<uint8_t> state(entries_.size(), kUnseen);
  std::vector<int> depth(entries_.size(), 0);
  std::vector<size_t> path;
  const auto hasParent = [this](size_t i) { return parents_[i] != kNoParent && parents_[i] != kUnresolved; };
  for (size_t start = 0; start < entries_.size(); ++start) {
    size_t at = start;
    // The walk ends at a root, at an entry whose depth an earlier walk has settled, or at an entry
    // already on this path, which is a cycle.
    while (state[at] == kUnseen) {
      state[at] = kOnPath;
      path.push_back(at);
      if (!hasParent(at)) break;
      at = parents_[at];
    }
    // If entries 0 and 1 name each other, the path is 0, 1 and the walk returns to 0. Entry 1 then
    // loses its parent and gets depth 0, and entry 0 gets depth 1.
    if (state[at] == kOnPath && hasParent(path.back()) && parents_[path.back()] == at) {
      // The last object walked points back into its own chain.
      const size_t closer = path.back();
      const json& e = *entries_[closer];
      log::error("{}: object {}: \"parent\" {} closes a cycle of parents; left without a parent", file_,
                 e.contains("name") && e["name"].is_string() ? "'" + e["name"].get<std::string>() + "'"
                                                             : "#" + std::to_string(closer),
                 e["parent"].dump());
      parents_[closer] = kNoParent;
    }
    // Unwinds from the far end, so a parent's depth is known before its child reads it: the path
    // 2, 1, 0 gives entry 0 depth 0, entry 1 depth 1 and entry 2 depth 2.
    for (size_t k = path.size(); k-- > 0;) {
      const size_t i = path[k];
      depth[i] = hasParent(i) ? depth[parents_[i]] + 1 : 0;
      state[i] = kDone;
      // An object with 1000 parents above it passes and one with 1001 does not; on false the
      // constructor drops all entries.
      if (depth[i] > kMaxTreeDepth) {
        log::error("{}: objects nested more than {} parents deep; nothing is built", file_, kMaxTreeDepth);
        return false;
      }
    }
    path.clear();
  }
  return true;
}

// Resumes at next_, so creation can be spread over several calls; a skipped entry spends budget
// too. With 5 entries and a budget of 2 the calls return false, false, true. Component fields are
// only queued here, because they may refer to objects that do not exist yet.
bool ObjectTreeBuilder::createSome(size_t budget) {
  for (; next_ < entries_.size() && budget > 0; ++next_, --budget) {
    const json& e = *entries_[next_];
    const std::string place = "object #" + std::to_string(next_);
    if (!e.is_object()) {
      log::error("{}: {}: not an object; skipped", file_, place);
      built_.push_back(nullptr);
      continue;
    }
    std::string name = "GameObject";
    if (e.contains("name")) {
      if (e["name"].is_string())
        name = e["name"].get<std::string>();
      else
        log::error("{}: {}: \"name\" must be a text; named 'GameObject'", file_, place);
    }
    GameObject& o = world_.createStaged(name, scene_);
    built_.push_back(&o);
    const std::string where =
        "object '" + name + "'" + (e.contains("id") ? " (id " + e["id"].dump() + ")" : std::string());
    if (e.contains("id")) {
      // An object with a repeated or unusable id is still built, but references to that id reach
      // the first object that claimed it.
      if (e["id"].is_number_integer() && !ctx_.ids.contains(e["id"].get<int64_t>()))
        ctx_.ids[e["id"].get<int64_t>()] = &o;
      else
        log::error("{}: {}: id must be a unique integer", file_, where);
    }
    if (!e.contains("components")) continue;
    if (!e["components"].is_array()) {
      log::error("{}: {}: \"components\" must be an array", file_, where);
      continue;
    }
    for (const auto& c : e["components"]) {
      const std::string type = c.is_object() && c.contains("type") && c["type"].is_string()
                                   ? c["type"].get<std::string>()
                                   : std::string();
      const TypeInfo* info = TypeRegistry::instance().byName(type);
      if (!info) {
        log::error("{}: {}: unknown component type '{}'; skipped", file_, where, type);
        continue;
      }
      Component& comp = info->add(o);
      // Only an explicit false disables the component; a missing or non-boolean value leaves it as
      // add() made it.
      if (c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>())
        comp.enabled_ = false;
      if (c.contains("fields"))
        pending_.push_back({&comp, &c["fields"], where + ", component '" + type + "'"});
    }
  }
  return next_ == entries_.size();
}

// Fresh objects hold no cached world placement yet (every one is dirty and nothing reads them
// before activation), and resolveParents() has ruled out cycles, so none of setParent's
// checks and subtree walks are needed: attaching is constant time.
void ObjectTreeBuilder::attach(Transform& child, Transform& parent) {
  child.parent_ = &parent;
  parent.children_.push_back(&child);
}

void ObjectTreeBuilder::finish() {
  // Makes whatever the budgeted calls left over, since the loops below index built_ up to
  // entries_.size().
  createSome(entries_.size());
  for (GameObject* o : built_) {
    if (!o) continue;
    o->transform().dirty_ = true;  // components created with the object may have read it
    o->transform().hasChanged = true;
    ++o->transform().placementVersion_;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    GameObject* o = built_[i];
    if (!o) continue;
    const json& e = *entries_[i];
    ctx_.where = "object '" + o->name + "'";
    // A missing key keeps the value passed in, and so does one that does not fit, after a log
    // line. The variables handed to it are therefore set to their defaults first.
    auto readField = [&](const char* key, auto& value) {
      if (!e.contains(key)) return;
      if (!Codec<std::remove_reference_t<decltype(value)>>::read(e[key], value, ctx_))
        ctx_.fail(key, "value does not fit (" + e[key].dump().substr(0, 60) + ")");
    };
    std::string tag = o->tag.name();
    readField("tag", tag);
    o->tag = tag;
    readField("layer", o->layer);
    bool active = true;
    readField("active", active);
    o->activeSelf_ = active;
    if (parents_[i] == kUnresolved) {
      bool ok = true;
      ctx_.object(json{{"ref", e["parent"]}}, "parent", ok);  // logs why it names no object
    } else if (parents_[i] != kNoParent) {
      // Entries are attached in file order, so siblings keep the order they have in the file.
      if (GameObject* p = built_[parents_[i]]) attach(o->transform(), p->transform());
    }
    Vec3 position, scale = Vec3::one();
    Quat rotation;
    readField("position", position);
    readField("rotation", rotation);
    readField("scale", scale);
    o->transform().placeAsBuilt(position, rotation, scale);
  }
  // Active in hierarchy, parents before children (a parent may come later in the file).
  std::vector<GameObject*> open;
  for (GameObject* o : built_)
    if (o && !o->transform().parent()) open.push_back(o);
  // An object is popped and its flag settled before its children are pushed, so a child reads its
  // parent's final value. An inactive root thus turns off a grandchild whose own flag is on.
  while (!open.empty()) {
    GameObject& o = *open.back();
    open.pop_back();
    const Transform* p = o.transform().parent();
    o.activeInHierarchy_ = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* c : o.transform().children()) open.push_back(&c->gameObject());
  }
  // Fields come after every object has its components, so {"ref": 2, "index": 0} can resolve even
  // when object 2 stands later in the file. A bad or unknown field is logged and the remaining
  // ones are still read.
  for (auto& p : pending_) {
    ctx_.where = p.where;
    if (!p.fields->is_object()) {
      ctx_.fail("", "\"fields\" must be an object");
      continue;
    }
    const TypeInfo& info = *p.component->typeInfo();
    for (const auto& [key, value] : p.fields->items()) {
      if (const FieldInfo* f = info.field(key))
        f->read(p.component, value, ctx_);
      else
        ctx_.fail(key, "unknown field");
    }
  }
  pending_.clear();
  // From here built_ no longer lines up with entries_ and parents_, so nothing that pairs them by
  // index may follow.
  std::erase(built_, nullptr);
}

// Meaningful only after finish(): before that nothing is attached, and the first object created
// would count as the root whatever its "parent" says.
GameObject* ObjectTreeBuilder::root() const {
  for (GameObject* o : built_)
    if (o && !o->transform().parent()) return o;
  return nullptr;
}

json writeComponentFields(const Component& c, WriteContext& ctx) {
  json fields = json::object();
  // A component without type info yields an empty object rather than null.
  if (const TypeInfo* info = c.typeInfo())
    for (const auto& f : info->fields) f.write(&c, fields[f.name], ctx);
  return fields;
}

json writeObjectTree(const GameObject& root, WriteContext::Mode mode) {
  WriteContext ctx(mode);
  std::vector<const GameObject*> order;
  // Numbers the whole tree before anything is written, so a field can refer to an object that
  // comes later. Ids start at 1 because a parent of 0 reads as none.
  std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
    ctx.localIds[&o] = static_cast<int64_t>(order.size()) + 1;
    order.push_back(&o);
    for (const Transform* c : o.transform().children())
      if (!c->gameObject().destroyed()) collect(c->gameObject());
  };
  collect(root);
  json objects = json::array();
  for (const GameObject* o : order) {
    const Transform& t = o->transform();
    json e = {{"id", ctx.localIds[o]},
              {"name", o->name},
              {"tag", o->tag.name()},
              {"layer", o->layer},
              {"active", o->activeSelf()}};
    // The root may have a parent in its scene, but that one lies outside the tree and has no local
    // id, so the written root carries no "parent".
    if (o != &root) e["parent"] = ctx.localIds[&t.parent()->gameObject()];
    const Vec3 p = t.localPosition(), s = t.localScale();
    const Quat r = t.localRotation();
    e["position"] = {p.x, p.y, p.z};
    // Four numbers make Codec<Quat> read a quaternion; three would be taken as euler degrees.
    e["rotation"] = {r.x, r.y, r.z, r.w};
    e["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (const auto& c : o->components()) {
      if (c->destroyed() || !c->typeInfo()) continue;
      comps.push_back(
          {{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", writeComponentFields(*c, ctx)}});
    }
    e["components"] = std::move(comps);
    objects.push_back(std::move(e));
  }
  return {{"objects", std::move(objects)}};
}

}  // namespace sd
