#pragma once
// Components of the dead bodies that a fighter's death leaves behind.
//
// RespawnMonsterC brings a new copy of the enemy back at a random spawn point after `delay`
// seconds, named exactly as its template so the quest's counting by name goes on, and then
// removes the body. DeadBodyDestroy removes a body 4 seconds after it appears.
// DeathBodyColor shows the body model of the chosen character; it and CaptainDeathColor set
// the time scale back to 1, since a body may appear under the game-over screen's slow time.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class dogsactive;

class RespawnMonsterC : public Component {
 public:
  static void describe(Describer<RespawnMonsterC>& d);

  Handle<GameObject> enemy;              // the template brought back
  std::string pointName = "SpawnPoint";  // tag of the spawn points
  float delay = 3;                       // seconds before the copy appears
  float randomPoint = 10;                // largest random offset added to x and to z, units

 protected:
  void start() override;

 private:
  Routine respawn(Handle<GameObject> point);
};

class DeadBodyDestroy : public Component {
 public:
  static void describe(Describer<DeadBodyDestroy>& d);

 protected:
  void start() override;
};

class DeathBodyColor : public Component {
 public:
  static void describe(Describer<DeathBodyColor>& d);

  std::vector<Handle<GameObject>> models;  // one body model per playable character
  Handle<dogsactive> active;

 protected:
  void start() override;
};

class CaptainDeathColor : public Component {
 public:
  static void describe(Describer<CaptainDeathColor>& d);

  Handle<dogsactive> active;

 protected:
  void start() override;
};

}  // namespace sd
