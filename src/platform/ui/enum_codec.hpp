#pragma once
// Scene files may name an enumeration's value ("Filled") or give its number (3); writing
// gives the name. Declare the names once next to the enumeration:
//
//   enum class ImageType { Simple, Sliced, Tiled, Filled };
//   SD_NAMED_ENUM(ImageType, "Simple", "Sliced", "Tiled", "Filled");
#include <array>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace sd {

template <class E>
struct EnumNames;

template <class E>
struct NamedEnumCodec {
  static bool read(const Json& j, E& out, ReadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (v < 0 || v >= static_cast<int64_t>(names.size())) return false;
      out = static_cast<E>(v);
      return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) return out = static_cast<E>(i), true;
    return false;
  }
  static void write(const E& v, Json& out, WriteContext&) {
    out = std::string(EnumNames<E>::names[static_cast<size_t>(v)]);
  }
};

}  // namespace sd

#define SD_NAMED_ENUM(E, ...)                                                     \
  template <>                                                                     \
  struct EnumNames<E> {                                                           \
    static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
  };                                                                              \
  template <>                                                                     \
  struct Codec<E> : NamedEnumCodec<E> {}
