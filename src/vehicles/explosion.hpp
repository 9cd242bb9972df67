#pragma once
// An explosion centred on the player, or on the rolling ball while the player is hidden: the
// gangsters and bystanders within `multiple` x 4 units are hidden and replaced by ragdolls,
// which are thrown away from the centre with every other loose body in range. 8.4 s later the
// ragdolls go, and 8.5 s later the people stand again where they were, the enemies' brains
// restarted. The lists of knocked-down people and spawned ragdolls are run-wide, shared by every
// explosion: each removal or restoring step empties its whole list.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Collider;
class Rigidbody;

class ExplosionScript : public Component {
 public:
  static void describe(Describer<ExplosionScript>& d);

  float multiple = 8;  // radius = multiple x 4, upward modifier = multiple
  Handle<GameObject> ball;
  float explosion = 100;                  // base strength: the impulse is explosion x multiple
  Handle<GameObject> Player;              // empty: the scene roots' active player
  Handle<GameObject> badguyRagdoll;       // for an enemy named "Gangster"
  Handle<GameObject> badGirlRagdoll;      // for an enemy named "Gangster_Female"
  Handle<GameObject> civilFemaleRagDoll;  // for a bystander named "femaleCiv"
  Handle<GameObject> civilFatherRagDoll;  // for a bystander named "MaleCiv"
  Handle<GameObject> civilMotherRagDoll;  // for a bystander named "motherCiv"

  // The knocked-down people and the ragdolls of the run.
  static std::vector<Handle<Collider>>& Enemies(World& world);
  static std::vector<Handle<GameObject>>& destroyRag(World& world);

  // A body to push and its share of the push.
  struct Thrown {
    Handle<Rigidbody> body;
    float share = 1;
  };

  void StartExplosion();
  void DestroyRagDolls();
  void ActiveChracters();

 private:
  Routine explode();
  Routine removeRagdolls();
  Routine restorePeople();
  // Hides `person` and puts a copy of `ragdoll` (when given) in its place, recorded for removal;
  // the copy's bodies are thrown with the rest.
  void knockDown(Collider& person, const GameObject* ragdoll, std::vector<Thrown>& thrown);

  std::vector<Collider*> nearby_;
  Tag ballTag_{"Ball"};
};

}  // namespace sd
