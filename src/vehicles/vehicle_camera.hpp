#pragma once
// A chase camera: it follows `target` from behind at the fixed pitch `Angle`, turning after
// the target's heading with a critically damped smoothing, and pulls in when something on
// `lineOfSightMask` blocks a line 5 units above its line of sight. The C key (or CamSwitch)
// steps through the fixed viewpoints `cameraSwitchView` and back to following.
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/physics/layers.hpp"

namespace sd {

class VehicleCamera : public Component {
 public:
  static void describe(Describer<VehicleCamera>& d);

  Handle<GameObject> target;
  float smooth = 0.3f;     // seconds of heading smoothing
  float distance = 7.13f;  // units behind the anchor
  float height = 0.97f;    // anchor height above the target's origin
  float Angle = 25;        // pitch in degrees; positive looks down
  std::vector<Handle<GameObject>> cameraSwitchView;
  LayerMask lineOfSightMask;  // no layers: nothing blocks
  float yVelocity = 0;        // state of the heading smoothing, degrees per second
  int32_t Switch = 0;         // 0 follows the target; k shows viewpoint k

  void CamSwitch();
  void ManViewSet();
  void CarViewSet();

 protected:
  void lateUpdate() override;
};

// Moves `current` (degrees) toward `target` along the shorter arc, critically damped with
// smoothing time `smoothTime`; `velocity` carries the state between calls.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace sd
