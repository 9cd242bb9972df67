#pragma once
// The bridge between the on-screen joystick and the player's run animation: while the stick
// "Move_Turn_Joystick" is pushed the animator runs, and the stick's speed pair follows how far
// it is pushed; on release the run stops. A jump mutes the push events (`isJumping`) for its
// lock; the release still stops the run.
#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"

namespace sd {

class Animator;
class VirtualJoystick;
struct JoystickMove;

class JoystickEvent : public Component {
 public:
  static void describe(Describer<JoystickEvent>& d);

  bool isJumping = false;

  void onMove(const JoystickMove& move);
  void onMoveEnd(const JoystickMove& move);

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void subscribe();
  void unsubscribe();

  Handle<Animator> animator_;
  Handle<VirtualJoystick> joystick_;
  Connection move_, end_;  // end by themselves when this component goes
};

}  // namespace sd
