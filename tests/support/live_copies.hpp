#pragma once
// How many spawned copies of a template are alive: spawnCopy names each "<template>(Clone)",
// and a copy destroyed this frame no longer counts.
#include <string_view>

#include "platform/core/world.hpp"

namespace sd::test {

inline int liveCopies(const World& world, std::string_view templateName) {
  int n = 0;
  for (const auto& o : world.objects()) {
    const std::string_view name = o->name;
    if (!o->destroyed() && name.size() == templateName.size() + 7 && name.starts_with(templateName) &&
        name.ends_with("(Clone)"))
      ++n;
  }
  return n;
}

}  // namespace sd::test
