#pragma once
// The follow camera: it sits `distance` behind its target and looks at the point
// `targetHeight` above it, easing after it as it moves. The axis `turnAxis` (keys or a drag)
// turns the view round the target; while the target is a character that the view leads
// (`turnTarget`, or always when `lockOn` is set for aiming) the character turns with it, so
// "forward" on the stick is always into the screen.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class OrbitCamera : public Component {
 public:
  static void describe(Describer<OrbitCamera>& d);

  Handle<GameObject> target;
  float targetHeight = 1.6f;
  bool lockOn = false;
  float distance = 5;
  float height = 1.2f;         // above the look point
  float followSharpness = 10;  // per second: how fast the view catches up
  std::string turnAxis = "Turn";
  float turnSpeed = 120;  // degrees per second at full axis
  bool turnTarget = true;
  float yaw = 0;  // state: the view's heading in degrees

  // Places the camera at once where it is heading (no easing), e.g. after a teleport.
  void snap();

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  Vec3 wantedPosition(const Transform& t) const;

  // The character the view turns: the target's nearest mover (itself, or the character an
  // aim point belongs to), looked up again only when the target changes.
  Handle<GameObject> turnedFor_, turned_;
};

// The minimap camera: straight above its target at `height`, looking down, north up. While the
// target is switched off (the player hidden at the wheel, or turned into the ball) it follows
// the first active object of `followWhenHidden` (the car, the ball), and stays put without one.
class MinimapCamera : public Component {
 public:
  static void describe(Describer<MinimapCamera>& d);

  Handle<GameObject> target;
  std::vector<Handle<GameObject>> followWhenHidden;
  float height = 60;

 protected:
  void lateUpdate() override;
};

}  // namespace sd
