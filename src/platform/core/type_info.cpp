/*
 * Looks up component types, and the fields and operations of one type, by scanning lists in order,
 * so the first match wins and a miss gives null. The registry owns its types.
 */
#include "platform/core/type_info.hpp"

#include <cassert>

namespace sd {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// Compares each pair once; with a repeated name, field() would reach only the first.
bool TypeInfo::hasUniqueFieldNames() const {
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = i + 1; j < fields.size(); ++j)
      if (fields[i].name == fields[j].name) return false;
  return true;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
  // Must run before the push, or the type would find itself.
  assert(!byName(info->name) && "component type registered twice");
  // The list holds pointers, so a TypeInfo handed out earlier stays in place as it grows.
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::byName(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::byType(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

}  // namespace sd
