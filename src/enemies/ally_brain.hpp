#pragma once
// The brain of a friend who fights on the player's side (the summoned pet): it keeps near its
// `master`, walks to the nearest object tagged "Enemy" within detectRange and hits it within
// approachDistance with hits armed as the player's ("Player" shooter tag, so they hurt enemies
// only). Its own object is tagged "Ally", so enemies target and hurt it.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class CharacterController;
class CharacterStatus;
class Collider;

class AllyBrain : public Component {
 public:
  static void describe(Describer<AllyBrain>& d);

  Handle<GameObject> master;  // who the ally keeps near
  Handle<GameObject> bulletPrefab;
  Handle<GameObject> attackPoint;  // this object when empty
  float detectRange = 12;          // units
  float approachDistance = 2;      // attack range, units
  float followDistance = 3;        // stops this near its master, units
  float teleportDistance = 40;     // farther than this from its master it rejoins at once, units
  float speed = 5;                 // units per second
  float attackCast = 0.3f;         // seconds from the start of an attack to its hit
  float attackDelay = 0.5f;        // seconds of recovery after the hit
  Handle<GameObject> target;       // state: the enemy it fights
  bool attacking = false;          // state

  // The message "SetMaster" the summoning shot sends the pet it has just made.
  void SetMaster(GameObject* m) { master = m; }

 protected:
  void start() override;
  void update() override;

 private:
  void searchTarget();
  void walkTowards(Vec3 point, float stopAt, float dt);
  Routine attack();

  Handle<CharacterController> controller_;
  CharacterStatus* status_ = nullptr;
  std::vector<Collider*> nearby_;
};

}  // namespace sd
