#pragma once
// Self-contained movers placed on scene objects: a back-and-forth mover, a spinner, a camera
// orbiting a target, and a light that flickers at random intervals.
#include "platform/core/reflect.hpp"

namespace sd {

class Light;

// Moves along its own axes at (moveX, moveY, moveZ) units per second and reverses every
// `duration` seconds; the reversal frame still moves with the old speed.
class UpDownObjectC : public Component {
 public:
  static void describe(Describer<UpDownObjectC>& d);
  float moveX = 0, moveY = 5, moveZ = 0;
  float wait = 0;  // seconds since the last reversal
  float duration = 1;

 protected:
  void update() override;
};

// Turns about its own axes at (rotateX, rotateY, rotateZ) degrees per second.
class RotateObjectC : public Component {
 public:
  static void describe(Describer<RotateObjectC>& d);
  float rotateX = 0, rotateY = 5, rotateZ = 0;

 protected:
  void update() override;
};

// Orbits `target` about the vertical world axis at 50 degrees per second.
class rotatecamera : public Component {
 public:
  static void describe(Describer<rotatecamera>& d);
  Handle<GameObject> target;

 protected:
  void update() override;
};

// Toggles the light of its object after waits drawn uniformly from [minWaitTime, maxWaitTime].
class FlickeringLight : public Component {
 public:
  static void describe(Describer<FlickeringLight>& d);
  Handle<Light> testLight;
  float minWaitTime = 0, maxWaitTime = 0;

 protected:
  void start() override;

 private:
  Routine flicker();
};

}  // namespace sd
