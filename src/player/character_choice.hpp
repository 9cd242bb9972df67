#pragma once
// The three selectable characters of the city scene stand in it switched off; at the start of
// the level the one chosen on the selection screen (gameplay.count) is switched on and becomes
// the scene's active player: the follow camera, the move stick and the scene roots take it.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class OrbitCamera;
class VirtualJoystick;

class CharacterChoice : public Component {
 public:
  static void describe(Describer<CharacterChoice>& d);

  std::vector<Handle<GameObject>> characters;
  Handle<OrbitCamera> followCamera;
  Handle<VirtualJoystick> joystick;  // its axes turn and walk the chosen character

  // The character switched on; null before start or when the choice has no character.
  GameObject* chosen() const { return chosen_.get(); }

 protected:
  void awake() override;
  void start() override;

 private:
  Handle<GameObject> chosen_;
};

}  // namespace sd
