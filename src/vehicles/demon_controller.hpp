#pragma once
// The touch-driven creature: holding the touch target "Right" or "Left" walks it at 0.7 units
// per second facing that way, touching "Up" on the ground jumps it (initial speed 3, gravity 5),
// and with no finger on the screen it idles. Walking lasts only while a touch keeps asking for it.
#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"

namespace sd {

class Animation;
class CharacterController;
struct Gesture;

class DemonController : public Component {
 public:
  static void describe(Describer<DemonController>& d);

  Handle<GameObject> demon;  // the object named "demon", found at start
  Handle<CharacterController> controller;
  Vec3 moveDirection;  // units per second: x from touches, y from jumps and gravity

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void touchStart(const Gesture& g);
  void touchDown(const Gesture& g);
  void touchUp(const Gesture& g);
  void fade(const char* clip);

  Handle<Animation> animation_;
  Connection started_, held_, lifted_;
};

}  // namespace sd
