#pragma once
// Removes its object `duration` seconds of game time after it starts: short-lived hits,
// effects and popups that would otherwise stay in the scene.
#include "platform/core/reflect.hpp"

namespace sd {

class DestroyObjectC : public Component {
 public:
  static void describe(Describer<DestroyObjectC>& d);

  float duration = 1.5f;  // seconds

 protected:
  void start() override;
};

}  // namespace sd
