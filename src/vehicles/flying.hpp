#pragma once
// Flight of the on-foot player. `flying` (on the player object) takes off by lifting the
// player 1 unit with the flying pose on (animator layer 1 of the model) and gravity and the
// character motor off; while flying, the climb and descend buttons move it 1 unit per second
// and touching the ground lands it, which turns the motor back on with a gravity of 30.
// `EnableFlyControls` shows the flight panel and effect, or the normal buttons, by that state.
#include "platform/core/reflect.hpp"

namespace sd {

class CharacterController;
class CharacterMotor;
class Image;
class dogsactive;

class flying : public Component {
 public:
  static void describe(Describer<flying>& d);

  Handle<Image> btn_flyin, btn_flyout;
  Handle<GameObject> btn_up, btn_down;
  bool up = false, down = false;
  bool flying_status = false;
  Handle<GameObject> Questmanager;  // the level controller, whose dogsactive holds the player

  void flyingin();
  void flyingout();
  void ups();
  void dows();
  void stop();

 protected:
  void start() override;
  void update() override;

 private:
  // The active player object, through the level controller's scene roots; its controller and
  // motor are looked up again when another player object becomes the active one.
  GameObject* player();
  void setPose(float weight);
  // The state and its buttons: up, down and out in the air; in on the ground.
  void setFlying(bool air);

  Handle<dogsactive> roots_;
  Handle<GameObject> player_;
  Handle<CharacterController> controller_;
  Handle<CharacterMotor> motor_;
};

class EnableFlyControls : public Component {
 public:
  static void describe(Describer<EnableFlyControls>& d);

  Handle<GameObject> cfppButtons, FlyingButton, FlyingContPanel, player, flyParticles;

 protected:
  void update() override;

 private:
  Handle<flying> flight_;
};

}  // namespace sd
