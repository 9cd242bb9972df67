/*
 * Turns references between objects into json and back, and carries described records field by
 * field. WriteContext picks the form of a reference and ReadContext resolves it, a file id through
 * ids and a live handle through ObjectRegistry. ids has to be filled before references are read.
 * Failures are logged through fail(), whose reported flag keeps the field reader in Describer from
 * adding a second, general message.
 */
#include "platform/core/reflect.hpp"

#include "platform/core/log.hpp"

namespace sd {

namespace {
// Live handles are written by the engine itself when it clones; anything else reads as none.
ObjectId liveId(const Json& ref) {
  const Json& index = ref["live"];
  // A missing "gen" becomes 0, while slots start at generation 1. The empty id returned for other
  // types has index 0, which alive() refuses.
  const Json gen = ref.value("gen", Json(0u));
  if (!index.is_number_unsigned() || !gen.is_number_unsigned()) return {};
  return {index.get<uint32_t>(), gen.get<uint32_t>()};
}
}  // namespace

void ReadContext::fail(std::string_view name, std::string_view problem) const {
  if (name.empty()) name = field;
  reported = true;
  if (name.empty())
    log::error("{}: {}: {}", file_, where, problem);
  else
    log::error("{}: {}, field '{}': {}", file_, where, name, problem);
}

// Null json and a dead live handle give null with ok untouched, which reads as an empty reference;
// an unknown id or shape clears ok and is logged.
GameObject* ReadContext::object(const Json& ref, std::string_view field, bool& ok) const {
  if (ref.is_null()) return nullptr;
  if (ref.is_object() && ref.contains("ref") && ref["ref"].is_number_integer()) {
    auto it = ids.find(ref["ref"].get<int64_t>());
    if (it != ids.end()) return it->second;
    ok = false;
    fail(field, "reference to unknown object id " + ref["ref"].dump());
    return nullptr;
  }
  if (ref.is_object() && ref.contains("live")) {
    auto* o = dynamic_cast<GameObject*>(ObjectRegistry::instance().resolve(liveId(ref)));
    return o;  // a reference to an object destroyed meanwhile reads empty, as a handle would
  }
  ok = false;
  fail(field, "not an object reference (" + ref.dump().substr(0, 60) + ")");
  return nullptr;
}

// Null with ok untouched lets Codec<Handle<T>> try the same json as an object reference, so
// {"ref": 2} without an index finds the component by its type.
Component* ReadContext::component(const Json& ref, std::string_view field, bool& ok) const {
  if (!ref.is_object()) return nullptr;
  if (ref.contains("live") && ref.contains("component"))
    return dynamic_cast<Component*>(ObjectRegistry::instance().resolve(liveId(ref)));
  if (ref.contains("ref") && ref.contains("index")) {
    GameObject* o = object(ref, field, ok);
    if (!o) return nullptr;
    if (!ref["index"].is_number_unsigned()) {
      ok = false;
      fail(field, "component index must be a number from 0");
      return nullptr;
    }
    const auto i = ref["index"].get<size_t>();
    if (i < o->components().size()) return o->components()[i].get();
    ok = false;
    fail(field, "component index " + std::to_string(i) + " out of range");
  }
  return nullptr;
}

// A local id wins over the mode, so references inside a cloned tree point to the copies and only
// outside ones stay live.
Json WriteContext::objectRef(const GameObject* o) const {
  if (!o) return nullptr;
  if (auto it = localIds.find(o); it != localIds.end()) return {{"ref", it->second}};
  if (mode_ == Mode::Clone) return {{"live", o->id().index}, {"gen", o->id().generation}};
  return {{"path", o->path()}};
}

Json WriteContext::componentRef(const Component* c) const {
  if (!c) return nullptr;
  const GameObject& o = c->gameObject();
  if (auto it = localIds.find(&o); it != localIds.end()) {
    size_t index = 0;
    while (o.components()[index].get() != c) ++index;
    return {{"ref", it->second}, {"index", index}};
  }
  if (mode_ == Mode::Clone)
    return {{"live", c->id().index}, {"gen", c->id().generation}, {"component", true}};
  return {{"path", o.path()}, {"component", c->typeName()}};
}

// False means only that j is no object. Unknown keys and bad values are logged and passed over,
// and members without a key keep their values.
bool readRecord(const std::vector<FieldInfo>& fields, void* self, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) return false;
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* f = nullptr;
    for (const auto& candidate : fields)
      if (candidate.name == key) f = &candidate;
    if (!f) {
      ctx.fail(key, "unknown field");
      continue;
    }
    f->read(self, value, ctx);
  }
  return true;
}

void writeRecord(const std::vector<FieldInfo>& fields, const void* self, Json& out, WriteContext& ctx) {
  out = Json::object();
  for (const auto& f : fields) f.write(self, out[f.name], ctx);
}

}  // namespace sd
