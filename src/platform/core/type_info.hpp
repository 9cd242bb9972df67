#pragma once
// Run-time descriptions of component types: the fields a scene file may set and the
// operations that messages and UI buttons reach by name. Filled once per type by its
// describe() function (see reflect.hpp); lookups by name happen at load and bind time only.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/value.hpp"

namespace sd {

class Component;
class GameObject;
class ReadContext;
class WriteContext;

struct FieldInfo {
  std::string name;
  // Reads the field from scene data; false (after one log line) when the value does not fit.
  std::function<bool(void* self, const nlohmann::json& value, ReadContext& ctx)> read;
  std::function<void(const void* self, nlohmann::json& out, WriteContext& ctx)> write;
};

struct OpInfo {
  std::string name;
  bool takesArgument = false;
  // False when the argument does not convert to the parameter type.
  std::function<bool(Component& self, const Value& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component&(GameObject&)> add;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  bool hasUniqueFieldNames() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(std::unique_ptr<TypeInfo> info);
  const TypeInfo* byName(std::string_view name) const;
  const TypeInfo* byType(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace sd
