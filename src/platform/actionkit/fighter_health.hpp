#pragma once
// What the kit's displays read of a fighter: its health now and its ceiling. The game's status
// component implements it; the kit never needs the rest of the status.
#include <cstdint>
#include <string_view>

namespace sd {

class FighterHealth {
 public:
  virtual int32_t currentHealth() const = 0;
  virtual int32_t healthCeiling() const = 0;

 protected:
  ~FighterHealth() = default;
};

}  // namespace sd
