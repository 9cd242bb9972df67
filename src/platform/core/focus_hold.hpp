#pragma once
// While the application has no focus or is in the background the world is held at time scale
// 0; coming back gives the scale it had, unless the game set a scale of its own meanwhile.
#include "platform/core/time.hpp"

namespace sd {

class FocusHold {
 public:
  void hold(Time& t) {
    if (held_) return;
    held_ = true;
    savedScale_ = t.timeScale;
    t.timeScale = 0;
  }
  void release(Time& t) {
    if (!held_) return;
    held_ = false;
    if (t.timeScale == 0) t.timeScale = savedScale_;
  }
  bool held() const { return held_; }

 private:
  bool held_ = false;
  float savedScale_ = 1;
};

}  // namespace sd
