#pragma once
// The bike intro: as soon as `level` is active, the bike rider is shown with its own sound for
// 4 seconds of game time while the sounds of the game manager, the player and the main camera
// are muted; then the rider goes and the sounds come back. It plays once per scene.
#include <cstdint>

#include "platform/core/reflect.hpp"

namespace sd {

class startBike : public Component {
 public:
  static void describe(Describer<startBike>& d);

  Handle<GameObject> level;       // the intro waits for this object to be active
  Handle<GameObject> bikePlayer;  // the rider, with its sound source
  Handle<GameObject> player;      // these three carry the sound sources muted meanwhile
  Handle<GameObject> gameManager;
  Handle<GameObject> mainCamera;
  bool start_ = true;  // the intro has not run yet (the scene's field "start")

 protected:
  void update() override;

 private:
  Routine intro();
  uint32_t introRun_ = 0;  // the intro playing, if any: until it ends no frame starts another
};

}  // namespace sd
