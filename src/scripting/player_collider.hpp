#pragma once
// The trigger zones of the story: on the walking player (named "Player") and on the drivable
// vehicle, it reads the tag of each zone its object enters and calls the scene director:
// getting into and out of the car, advancing the guidance, opening doors, starting the
// story's sequences, completing the level. The zone named "lake" switches the fog on while
// the player is inside it.
//
// A zone that advances the guidance removes itself, so it acts once; door zones, the stunt
// camera and the buy zone stay and act on every entry. "mallOutside", "mallInside", "pickPoint"
// and "success" answer the walking player only (an object named "Player", or tagged "Player":
// the city's selectable characters are each a walking player).
#include <array>

#include "platform/core/reflect.hpp"

namespace sd {

class CarCamera;
class UsefulFunctions;

class PlayerCollider : public Component {
 public:
  PlayerCollider();

  Handle<UsefulFunctions> myfunctions;

  void onTriggerEnter(Collider& zone) override;
  void onTriggerExit(Collider& zone) override;

  // Advances the guidance to the director's next target and removes the zone.
  void ChangeArrow(GameObject& zone);
  // Getting out of the car: the view from above while the car stands, then the player beside it.
  Routine changeCamera();

  static void describe(Describer<PlayerCollider>& d);

 protected:
  void start() override;

 private:
  // The zone tags of player_collider.cpp's table, interned once: telling an entered zone's
  // kind compares integers.
  static constexpr size_t kZoneCount = 26;
  std::array<Tag, kZoneCount> zoneTags_;
};

}  // namespace sd
