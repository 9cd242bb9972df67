#pragma once
// Describing a component's fields and operations once, in its .cpp:
//
//   void QuestManager::describe(Describer<QuestManager>& d) {
//     SD_FIELD(d, timerCount);
//     SD_FIELD(d, zone1enemies);
//     SD_OP(d, DoubleScore);
//   }
//
// SD_FIELD names the field after its member (less a trailing underscore, so a private
// `fillAmount_` reads "fillAmount" in scene files); d.field("name", &T::member) stays for the
// few fields whose scene name differs from the member.
//   SD_REGISTER_COMPONENT(QuestManager);
//
// Defaults are the member initialisers: construction gives them, a scene file overrides them.
// That one description loads scene files, clones objects, binds UI buttons and messages by
// name, and feeds state dumps and the object browser. Records (plain structs inside arrays, such
// as a quest definition) describe themselves the same way with a static describe().
//
// A large component may keep its settings in groups, plain structs that describe their own
// fields, each in its own file, and embed them: the group's fields join the component's under
// their own names, so scene files stay flat ("timerCount", not "scoring.timerCount").
//
//   struct QuestScoring { int timerCount = 140; static void describe(Describer<QuestScoring>&); };
//   class QuestManager : public Component { QuestScoring scoring; ... };
//   SD_EMBED(d, scoring);   // in QuestManager::describe
//
// Operations stay on the component. A field name appears once per component type. An operation
// that is a timed sequence (it returns a Routine) is started on its component when a button, a
// message or an animation event calls it by name.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/type_info.hpp"
#include "platform/math/quat.hpp"

namespace sd {

// A member's name as a field name: "fillAmount_" -> "fillAmount".
constexpr std::string_view memberFieldName(std::string_view member) {
  return member.ends_with('_') ? member.substr(0, member.size() - 1) : member;
}

#define SD_FIELD(d, member) \
  (d).field(::sd::memberFieldName(#member), &std::remove_reference_t<decltype(d)>::Owner::member)
#define SD_OP(d, fn) (d).op(#fn, &std::remove_reference_t<decltype(d)>::Owner::fn)
#define SD_EMBED(d, member) (d).embed(&std::remove_reference_t<decltype(d)>::Owner::member)

using Json = nlohmann::json;

// Where a value comes from, for error messages, and how references resolve.
class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  std::string where;                             // "object 'Door' (id 4), component 'Zone'"
  std::unordered_map<int64_t, GameObject*> ids;  // the file's object ids
  std::string field;                             // the field being read, for messages from inside codecs
  mutable bool reported = false;                 // a message about the current field was logged already

  // One log line naming the file, the place and the field (the current one when empty).
  void fail(std::string_view field, std::string_view problem) const;
  // {"ref": id} (an id of this file), {"live": index, "gen": generation} (an existing object,
  // used when cloning), or null. Sets ok to false on a reference that does not resolve.
  GameObject* object(const Json& ref, std::string_view field, bool& ok) const;
  Component* component(const Json& ref, std::string_view field, bool& ok) const;

 private:
  std::string file_;
};

class WriteContext {
 public:
  enum class Mode { Dump, Clone };
  explicit WriteContext(Mode mode) : mode_(mode) {}
  std::unordered_map<const GameObject*, int64_t> localIds;  // objects of the tree being written
  Json objectRef(const GameObject* o) const;
  Json componentRef(const Component* c) const;

 private:
  Mode mode_;
};

template <class T>
struct HandleTarget {
  using type = void;
};
template <class T>
struct HandleTarget<Handle<T>> {
  using type = T;
};

// Converts a message argument to the parameter type of its receiver; false when it cannot. An
// object argument reaches a receiver that takes a component (a pointer or a handle) as that
// component of the object, null when it has none.
template <class A>
bool convertValue(const Value& v, A& out) {
  if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, bool>) {
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<A>(*i), true;
    if (auto* f = std::get_if<float>(&v)) return out = static_cast<A>(*f), true;
    if (auto* b = std::get_if<bool>(&v)) return out = static_cast<A>(*b), true;
    return false;
  } else if constexpr (std::is_pointer_v<A>) {
    using Target = std::remove_pointer_t<A>;
    auto* h = std::get_if<Handle<GameObject>>(&v);
    if (!h) return false;
    if constexpr (std::is_same_v<Target, GameObject>) {
      out = h->get();
    } else {
      out = h->get() ? h->get()->template getComponent<Target>() : nullptr;
    }
    return true;
  } else if constexpr (!std::is_void_v<typename HandleTarget<A>::type> &&
                       !std::is_same_v<A, Handle<GameObject>>) {
    auto* h = std::get_if<Handle<GameObject>>(&v);
    if (!h) return false;
    GameObject* o = h->get();
    out = o ? o->template getComponent<typename HandleTarget<A>::type>() : nullptr;
    return true;
  } else {
    auto* x = std::get_if<A>(&v);
    if (!x) return false;
    out = *x;
    return true;
  }
}

template <class T>
concept Record = requires(T& t) {
  T::describe;
}
&&!std::is_base_of_v<Component, T>;

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
class Describer;

template <class R>
const std::vector<FieldInfo>& recordFields();

// Reading and writing one field type. Subsystems add specialisations for their own value
// types (clips, textures) next to the type.
template <class T, class Enable = void>
struct Codec;

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
  static bool read(const Json& j, T& out, ReadContext&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) return out = j.get<bool>(), true;
      if (j.is_number_integer()) return out = j.get<int64_t>() != 0, true;
      return false;
    } else if constexpr (std::is_enum_v<T>) {
      if (!j.is_number_integer()) return false;
      out = static_cast<T>(j.get<int64_t>());
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return false;
      const auto v = j.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
      out = static_cast<T>(v);
      return true;
    } else {
      // A number past the float range (1e39, 1e308) would arrive as an infinity: it does not
      // fit the field, so the field keeps its default.
      if (!j.is_number() || !std::isfinite(static_cast<T>(j.get<double>()))) return false;
      out = static_cast<T>(j.get<double>());
      return true;
    }
  }
  static void write(const T& v, Json& out, WriteContext&) {
    if constexpr (std::is_enum_v<T>)
      out = static_cast<int64_t>(v);
    else
      out = v;
  }
};

template <>
struct Codec<std::string> {
  static bool read(const Json& j, std::string& out, ReadContext&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  }
  static void write(const std::string& v, Json& out, WriteContext&) { out = v; }
};

namespace detail {
template <size_t N>
bool readFloats(const Json& j, std::array<float, N>& out) {
  if (!j.is_array() || j.size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = static_cast<float>(j[i].get<double>());
    if (!std::isfinite(out[i])) return false;  // past the float range, as for a single number
  }
  return true;
}
}  // namespace detail

template <>
struct Codec<Vec2> {
  static bool read(const Json& j, Vec2& v, ReadContext&) {
    std::array<float, 2> a;
    if (!detail::readFloats(j, a)) return false;
    v = {a[0], a[1]};
    return true;
  }
  static void write(const Vec2& v, Json& out, WriteContext&) { out = {v.x, v.y}; }
};

template <>
struct Codec<Vec3> {
  static bool read(const Json& j, Vec3& v, ReadContext&) {
    std::array<float, 3> a;
    if (!detail::readFloats(j, a)) return false;
    v = {a[0], a[1], a[2]};
    return true;
  }
  static void write(const Vec3& v, Json& out, WriteContext&) { out = {v.x, v.y, v.z}; }
};

// A rotation is written as euler degrees [x, y, z] or as a quaternion [x, y, z, w].
template <>
struct Codec<Quat> {
  static bool read(const Json& j, Quat& q, ReadContext&) {
    std::array<float, 3> e;
    if (detail::readFloats(j, e)) return q = Quat::euler(e[0], e[1], e[2]), true;
    std::array<float, 4> a;
    if (!detail::readFloats(j, a)) return false;
    // Scaled down by its largest part first, so that parts near the float limit do not
    // overflow the length and normalise to a zero rotation.
    const float largest = std::max({std::abs(a[0]), std::abs(a[1]), std::abs(a[2]), std::abs(a[3])});
    if (largest > 0)
      for (float& f : a) f /= largest;
    q = Quat{a[0], a[1], a[2], a[3]}.normalized();
    return true;
  }
  static void write(const Quat& q, Json& out, WriteContext&) { out = {q.x, q.y, q.z, q.w}; }
};

template <>
struct Codec<Color> {
  static bool read(const Json& j, Color& c, ReadContext&) {
    std::array<float, 4> a;
    if (detail::readFloats(j, a)) return c = {a[0], a[1], a[2], a[3]}, true;
    std::array<float, 3> b;
    if (!detail::readFloats(j, b)) return false;
    c = {b[0], b[1], b[2], 1};
    return true;
  }
  static void write(const Color& c, Json& out, WriteContext&) { out = {c.r, c.g, c.b, c.a}; }
};

template <class T>
struct Codec<Handle<T>> {
  static bool read(const Json& j, Handle<T>& h, ReadContext& ctx) {
    bool ok = true;
    if constexpr (std::is_same_v<T, GameObject>) {
      h = ctx.object(j, "", ok);
    } else {
      Component* c = ctx.component(j, "", ok);
      if (!c) {
        GameObject* o = ctx.object(j, "", ok);
        h = o ? o->getComponent<T>() : nullptr;
        return ok && (!o || h.get());
      }
      h = dynamic_cast<T*>(c);
      return ok && h.get();
    }
    return ok;
  }
  static void write(const Handle<T>& h, Json& out, WriteContext& ctx) {
    if constexpr (std::is_same_v<T, GameObject>)
      out = ctx.objectRef(h.get());
    else
      out = ctx.componentRef(h.get());
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return false;
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!Codec<T>::read(j[i], out[i], ctx)) return false;
    v = std::move(out);
    return true;
  }
  static void write(const std::vector<T>& v, Json& out, WriteContext& ctx) {
    out = Json::array();
    for (const auto& x : v) {
      Json e;
      Codec<T>::write(x, e, ctx);
      out.push_back(std::move(e));
    }
  }
};

bool readRecord(const std::vector<FieldInfo>& fields, void* self, const Json& j, ReadContext& ctx);
void writeRecord(const std::vector<FieldInfo>& fields, const void* self, Json& out, WriteContext& ctx);

template <Record R>
struct Codec<R> {
  static bool read(const Json& j, R& r, ReadContext& ctx) {
    return readRecord(recordFields<R>(), &r, j, ctx);
  }
  static void write(const R& r, Json& out, WriteContext& ctx) {
    writeRecord(recordFields<R>(), &r, out, ctx);
  }
};

template <class T>
class Describer {
 public:
  using Owner = T;

  template <class C, class M>
  requires std::is_base_of_v<C, T>
  void field(std::string_view name, M C::*member) {
    fields.push_back(FieldInfo{
        std::string(name),
        [member, name = std::string(name)](void* self, const Json& j, ReadContext& ctx) {
          const std::string outer = std::exchange(ctx.field, name);
          ctx.reported = false;
          bool ok = false;
          try {
            ok = Codec<M>::read(j, static_cast<T*>(self)->*member, ctx);
          } catch (const nlohmann::json::exception& e) {  // a value of an unexpected shape deep inside
            ctx.fail(name, e.what());
          }
          if (!ok && !ctx.reported)
            ctx.fail(name, "value does not fit the field (" + j.dump().substr(0, 60) + ")");
          ctx.field = outer;
          return ok;
        },
        [member](const void* self, Json& out, WriteContext& ctx) {
          Codec<M>::write(static_cast<const T*>(self)->*member, out, ctx);
        }});
  }

  template <class C, class R>
  requires std::is_base_of_v<C, T>
  void op(std::string_view name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to the component, not to a group");
    ops.push_back(OpInfo{std::string(name), false, [fn](Component& self, const Value&) {
                           if constexpr (std::is_same_v<R, Routine>)
                             self.startRoutine((static_cast<T&>(self).*fn)());
                           else
                             (static_cast<T&>(self).*fn)();
                           return true;
                         }});
  }
  template <class C, class R, class A>
  requires std::is_base_of_v<C, T>
  void op(std::string_view name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to the component, not to a group");
    using Arg = std::remove_cvref_t<A>;
    ops.push_back(OpInfo{std::string(name), true, [fn](Component& self, const Value& v) {
                           Arg a{};
                           if (!convertValue(v, a)) return false;
                           if constexpr (std::is_same_v<R, Routine>)
                             self.startRoutine((static_cast<T&>(self).*fn)(std::move(a)));
                           else
                             (static_cast<T&>(self).*fn)(a);
                           return true;
                         }});
  }

  // Takes over the fields and operations of a described base class.
  template <class B>
  requires std::is_base_of_v<B, T>
  void inherit() {
    Describer<B> b;
    B::describe(b);
    for (auto& f : b.fields)
      fields.push_back(FieldInfo{f.name,
                                 [r = f.read](void* self, const Json& j, ReadContext& ctx) {
                                   return r(static_cast<B*>(static_cast<T*>(self)), j, ctx);
                                 },
                                 [w = f.write](const void* self, Json& out, WriteContext& ctx) {
                                   w(static_cast<const B*>(static_cast<const T*>(self)), out, ctx);
                                 }});
    for (auto& o : b.ops) ops.push_back(std::move(o));
  }

  // Takes over the fields of the group `member`, under the group's own field names.
  template <class C, class G>
  requires std::is_base_of_v<C, T> &&(!std::is_base_of_v<Component, G>)void embed(G C::*member) {
    Describer<G> g;
    G::describe(g);
    for (auto& f : g.fields)
      fields.push_back(FieldInfo{f.name,
                                 [member, r = f.read](void* self, const Json& j, ReadContext& ctx) {
                                   return r(&(static_cast<T*>(self)->*member), j, ctx);
                                 },
                                 [member, w = f.write](const void* self, Json& out, WriteContext& ctx) {
                                   w(&(static_cast<const T*>(self)->*member), out, ctx);
                                 }});
  }

  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
};

template <class R>
const std::vector<FieldInfo>& recordFields() {
  static const std::vector<FieldInfo> fields = [] {
    Describer<R> d;
    R::describe(d);
    return std::move(d.fields);
  }();
  return fields;
}

template <class T>
bool registerComponent(const char* name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  info->add = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
  Describer<T> d;
  T::describe(d);
  info->fields = std::move(d.fields);
  info->ops = std::move(d.ops);
  assert(info->hasUniqueFieldNames() && "a field name described twice (an embedded group repeats one?)");
  TypeRegistry::instance().add(std::move(info));
  return true;
}

}  // namespace sd

#define SD_REGISTER_COMPONENT(Type) \
  [[maybe_unused]] static const bool sd_registered_##Type = ::sd::registerComponent<Type>(#Type)
