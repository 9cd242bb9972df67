#pragma once
// Staging the meeting with a gang. DetectPlayer is a trigger around the gang: when the player
// walks in while the encounter is armed and its leader lives, the view cuts to the enemy
// camera on the leader for 2 seconds with the controls hidden, then an instruction panel tells
// the player to kill the leader. The encounter stays armed and plays on every entry.
// DetectDistance only puts the gameplay camera on and the enemy camera off at the start.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Text;
class dogsactive;

class DetectPlayer : public Component {
 public:
  static void describe(Describer<DetectPlayer>& d);

  Handle<GameObject> MainCamera;
  Handle<GameObject> EnemyCamera;
  Handle<GameObject> targetObject;  // the gang's leader
  Handle<GameObject> EnemyInstruction;
  Handle<Text> instructText;
  std::vector<Handle<GameObject>> boxes;  // entries 0 and 1 hide when the instruction is set
  bool isRotate = false;                  // arms the encounter; the enemy camera follows the leader
  Handle<dogsactive> joyStickOff;

  void SetInstructText();
  // The instruction panel's close button.
  void HideEnemyInsturctions();

  void onTriggerEnter(Collider& other) override;

 protected:
  void start() override;
  void update() override;

 private:
  Routine encounter();
};

class DetectDistance : public Component {
 public:
  static void describe(Describer<DetectDistance>& d);

  Handle<GameObject> mainObject, targetObject;
  Handle<GameObject> MainCamera, EnemyCamera;
  bool isRotate = true;      // kept for the scenes; nothing reads it
  float distanceRange = 20;  // kept for the scenes; nothing reads it

 protected:
  void start() override;
};

}  // namespace sd
