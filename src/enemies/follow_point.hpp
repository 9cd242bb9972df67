#pragma once
// Keeps its object where the active player stands (the scene roots' player object). The three
// selectable characters are separate objects and only the chosen one is switched on, so a
// follower whose goal must be "the player" (the bodyguards, the camera man, the girlfriend)
// follows this point instead of one fixed character.
#include "platform/core/reflect.hpp"

namespace sd {

class dogsactive;

class FollowActivePlayer : public Component {
 public:
  static void describe(Describer<FollowActivePlayer>& d);

  Handle<dogsactive> roots;  // the scene's, found at start when empty

 protected:
  void start() override;
  void lateUpdate() override;
};

}  // namespace sd
