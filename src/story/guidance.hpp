#pragma once
// Guidance and small set pieces of the city: the guidance arrow that always points at the
// scene director's current target, the zones that show and hide arrows, the enemy
// introduction camera and the enemy-group watcher that reveals each group's last member. (The
// teleporter, which names the player's spawn point, is in player/teleporter.hpp.)
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class SceneDirector;

// Turns its object to look at `target`. Without a (live) target it asks the director for the
// current one every frame, so a destroyed target is replaced as soon as there is another.
class arrow : public Component {
 public:
  Handle<GameObject> target;
  Handle<SceneDirector> myfunction;

  void setTarget(GameObject* t) { target = t; }

  static void describe(Describer<arrow>& d);

 protected:
  void start() override;
  void update() override;
};

// The arrow zones react to the player ("Player" tag) walking in; directionarrowdisable also to
// a collider named "PlayerVehicle".
class destroyarrow : public Component {
 public:
  Handle<GameObject> Arrow;  // hidden on entry
  static void describe(Describer<destroyarrow>& d);
  void onTriggerEnter(Collider& other) override;
};

class directionarrow : public Component {
 public:
  Handle<GameObject> arrow_;  // shown on entry
  static void describe(Describer<directionarrow>& d);
  void onTriggerEnter(Collider& other) override;
};

class directionarrowdisable : public Component {
 public:
  Handle<GameObject> arrow_;  // hidden on entry
  static void describe(Describer<directionarrowdisable>& d);
  void onTriggerEnter(Collider& other) override;
};

// One enemy introduction shot: what the camera looks at and where it starts.
struct Enemies {
  Handle<GameObject> actor;
  Handle<GameObject> initialPoint;
  static void describe(Describer<Enemies>& d);
};

// Like the cut-scene camera mover, but it only turns to its actor, and keeps the gameplay
// camera off while the shot runs.
class EnemyCutScene : public Component {
 public:
  bool started = false;
  int EnemyNo = 0;
  float speed = 0;
  Handle<GameObject> mainCam;
  std::vector<Enemies> enemy;

  // Looks for `time` - 0.5 seconds, stands one more, then switches itself off and the
  // gameplay camera on.
  void StartCutscene(int quest, float time);

  static void describe(Describer<EnemyCutScene>& d);

 protected:
  void update() override;

 private:
  Routine shot(float time);
};

// Every frame: `Car` is shown exactly while the first group is; scanning the groups in order,
// an active group with one member left reveals it, and an active group with more stops the
// scan.
class CountChild : public Component {
 public:
  std::vector<Handle<GameObject>> mainLevels;
  Handle<GameObject> Car;

  static void describe(Describer<CountChild>& d);

 protected:
  void update() override;
};

}  // namespace sd
