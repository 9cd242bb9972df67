#pragma once
// Focus loss and minimising hold the game at time scale 0; regaining focus gives back the
// scale it had, unless the game set a scale of its own meanwhile.
#include "platform/core/time.hpp"

namespace sd {
class World;
}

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

namespace sd {

// Losing the focus: a level in play opens its pause menu, which the player leaves with Resume;
// anywhere else (menus, cut-scenes, screens already at time scale 0) the game is held and
// given back when the focus returns.
void holdForFocusLoss(World& world, FocusHold& hold);

}  // namespace sd
