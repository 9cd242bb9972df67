#pragma once
// What the story's sequences ask of the player's character switcher (ChangePlayer, in
// player/): the switcher uses the scene director, so the director reaches it through this base
// and scripting/ never includes player/ (the layering test holds the includes to that).
#include "platform/core/reflect.hpp"

namespace sd {

class CharacterSwitch : public Component {
 public:
  // Shows character model `index` alone and points the player's animation and attacks at it.
  virtual void ActivePlayerWithIndex(int index) = 0;
  // The object of character model `index`; null when there is no such entry or it is gone.
  virtual GameObject* modelObject(int index) const = 0;
};

}  // namespace sd
