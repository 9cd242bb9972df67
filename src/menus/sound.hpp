#pragma once
// The global mute. Only the flag exists so far; scenes read it at their start and mute their
// camera's audio source by it.
#include "platform/core/reflect.hpp"

namespace sd {

class sound : public Component {
 public:
  // Run-wide, false at the start of a run, not saved.
  static bool& muted(World& world);

  static void describe(Describer<sound>& d);

 protected:
  void start() override;
};

}  // namespace sd
