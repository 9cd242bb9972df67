#pragma once
// The rolling ball. BallTransformation turns the player (robot form) into the ball and back;
// MoveBall rolls it with four held push buttons along fixed world directions, bursts the
// traffic cars it hits into wrecks (the cars come back at the next ten-second tick) and sets off
// the scene's explosion when it rolls into a person; BallCamera follows the ball at the offset
// it starts with.
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class ExplosionScript;
class Rigidbody;
class dogsactive;

class BallTransformation : public Component {
 public:
  static void describe(Describer<BallTransformation>& d);

  Handle<GameObject> Ball_canva, Fly_canva, flybtn, ballBtn, cfpp, RobotPlayer, ball, joystick, MainCamera,
      BallCamera, BallCameraPoition;
  AnimationClip RobotToBallAnim;
  Handle<GameObject> convertParticle, ballConvertParticle;

  void ConvetToBall();
  void ConvetToRobot();

 private:
  Routine toBall();
  Routine toRobot();
  // RobotPlayer, or when the scene leaves it empty the scene roots' active player (the chosen
  // one of the selectable characters).
  GameObject* robot();

  Handle<dogsactive> roots_;
};

class MoveBall : public Component {
 public:
  static void describe(Describer<MoveBall>& d);

  float speed = 10;  // force of a push, applied every frame a button is held
  Handle<GameObject> BlastCarPrefab, suvBlastCarPrefab;
  Handle<GameObject> BlastParticle;  // one effect, moved to each car knocked out
  bool move = false, leftMove = false, RightMove = false, backMove = false;
  std::vector<Handle<GameObject>> destroyedCars;  // hidden until the next ten-second tick
  Handle<ExplosionScript> exp;

  void OnMoveButtonDown() { move = true; }
  void OnMoveButtonUp() { move = false; }
  void OnLeftButtonDown() { leftMove = true; }
  void OnLeftButtonUp() { leftMove = false; }
  void OnRightButtonDown() { RightMove = true; }
  void OnRightButtonUp() { RightMove = false; }
  void OnBackButtonDown() { backMove = true; }
  void OnBackButtonUp() { backMove = false; }

  void onCollisionEnter(const Collision& collision) override;

 protected:
  void start() override;
  void update() override;

 private:
  void hideBlast();
  void bringCarsBack();

  Handle<Rigidbody> body_;
};

class BallCamera : public Component {
 public:
  static void describe(Describer<BallCamera>& d);

  Handle<GameObject> BallPlayer;
  Vec3 offset;  // from the ball, taken at start

 protected:
  void start() override;
  void lateUpdate() override;
};

}  // namespace sd
