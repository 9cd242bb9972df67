#pragma once
// Scene files may name an enumeration's value ("Filled") or give its number (3); writing
// gives the name. Declare the names once next to the enumeration, in namespace sd, in the
// order of its values (which must run from 0 without gaps):
//
//   enum class ImageType { Simple, Sliced, Tiled, Filled };
//   SD_NAMED_ENUM(ImageType, "Simple", "Sliced", "Tiled", "Filled");
//
// A value that is neither is logged with the names the field takes, and the field keeps what
// it had.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace sd {

template <class E>
struct EnumNames;

template <class E>
struct NamedEnumCodec {
  static bool read(const Json& j, E& out, ReadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (v >= 0 && v < static_cast<int64_t>(names.size())) return out = static_cast<E>(v), true;
    } else if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return out = static_cast<E>(i), true;
    }
    std::string expected;
    for (const auto name : names) {
      expected += expected.empty() ? "\"" : ", \"";
      expected += name;
      expected += '"';
    }
    ctx.fail("", "expected one of " + expected + " (or its number), got " + j.dump().substr(0, 40));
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
