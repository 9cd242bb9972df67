#pragma once
// A zone's own scene events: every time the walking player (an object tagged "Player") enters
// the zone's trigger, its bindings run in order, as a button's click runs its own. They come
// beside the zone's story row (PlayerCollider), not instead of it: a door zone opens its door, a
// car's door zone lets go of the joystick. The vehicle, which is no walking player, sets none of
// them off.
#include "platform/core/reflect.hpp"
#include "platform/ui/button.hpp"

namespace sd {

class ZoneEvents : public Component {
 public:
  ClickEvent onPlayerEnter;

  static void describe(Describer<ZoneEvents>& d);

 protected:
  void awake() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace sd
