#pragma once
// Names of animator parameters and states, hashed once. A call site that runs every frame
// keeps a constant (`static constexpr AnimatorId kRun{"run"};`) so the hash is computed at
// compile time; a plain string also converts, at the cost of hashing it (no allocation).
#include <cstdint>
#include <string>
#include <string_view>

namespace sd {

// FNV-1a, 32 bits: short names, few per controller; a collision is caught when the
// controller loads.
constexpr uint32_t animatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

struct AnimatorId {
  constexpr AnimatorId(std::string_view n) : name(n), hash(animatorHash(n)) {}  // NOLINT: implicit on purpose
  constexpr AnimatorId(const char* n) : AnimatorId(std::string_view(n)) {}      // NOLINT
  AnimatorId(const std::string& n) : AnimatorId(std::string_view(n)) {}         // NOLINT
  // For log lines only; it views the caller's string and is valid for the call.
  std::string_view name;
  uint32_t hash;
};

}  // namespace sd
