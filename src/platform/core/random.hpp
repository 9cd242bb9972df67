#pragma once
// The world's seeded random source: the same seed gives the same game.
#include <cstdint>

namespace sd {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }
  uint64_t next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
  // Uniform float in [min, max].
  float range(float min, float max) { return min + (max - min) * value(); }
  // Uniform integer in [min, max), like the engine call scene authors know; min when empty.
  int range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(next() % static_cast<uint64_t>(max - min));
  }

 private:
  uint64_t state_ = 0;
};

}  // namespace sd
