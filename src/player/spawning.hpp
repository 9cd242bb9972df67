#pragma once
// Placing the player in a scene, switching the visible character model inside the player
// object, and summoning the player's pet.
#include <vector>

#include "platform/core/reflect.hpp"
#include "scripting/character_switch.hpp"

namespace sd {

class AttackTriggerC;
class CharacterController;
class StateMachineAttackAnimator;

// On a spawn point. A player that came with the scene change is put here when its status names
// this spawn point, and the extra main cameras go; otherwise a new player is made here.
class SpawnPlayerC : public Component {
 public:
  Handle<GameObject> player;  // the player's template

  static void describe(Describer<SpawnPlayerC>& d);

 protected:
  void start() override;

 private:
  Handle<GameObject> mainCam_;
};

// On a summoning projectile: the shooter's old pet dies and a new one appears here.
class SpawnPetC : public Component {
 public:
  Handle<GameObject> petPrefab;
  float additionY = 0.3f;  // metres above the projectile

  static void describe(Describer<SpawnPetC>& d);

 protected:
  void start() override;
};

// One character model under the player object and the capsule that fits it.
struct Players {
  Handle<GameObject> mainPlayer;
  float radius_charController = 0.5f;
  float height_charController = 2;
  Vec3 charControllerPos;
  static void describe(Describer<Players>& d);
};

class ChangePlayer : public CharacterSwitch {
 public:
  std::vector<Players> players;

  // Shows model `index` alone, fits the capsule to it and points the attack components at it.
  void ActivePlayerWithIndex(int index) override;
  GameObject* modelObject(int index) const override;
  // The first entry whose model is switched on; 0 when none is.
  int GetActivePlayerIndex() const;

  static void describe(Describer<ChangePlayer>& d);

 protected:
  void start() override;

 private:
  Handle<CharacterController> controller_;
  Handle<StateMachineAttackAnimator> animator_;
  Handle<AttackTriggerC> attack_;
};

}  // namespace sd
