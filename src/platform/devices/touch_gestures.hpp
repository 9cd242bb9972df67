#pragma once
// Touch gestures over the 3D view. Each finger raises a touch start when it goes down, a touch
// down every following frame while it stays down, and a touch up when it lifts. Each gesture
// carries the object picked under the finger: the first collider hit by a ray from the main
// camera (the active camera when none is tagged) through the touch point. A finger's current
// pick is taken again every frame it is down.
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/signal.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/input/input.hpp"
#include "platform/math/vec.hpp"
#include "platform/physics/layers.hpp"

namespace sd {

class GameObject;
class World;

struct Gesture {
  int fingerIndex = 0;
  Vec2 position;  // screen pixels, origin bottom left
  Vec2 deltaPosition;
  Vec2 startPosition;
  GameObject* pickedObject = nullptr;  // valid while the gesture is being delivered
  bool overUi = false;                 // the touch lies on a UI raycast target
};

class TouchGestures : public Subsystem {
 public:
  explicit TouchGestures(World& world) : world_(world) {}

  Signal<const Gesture&> onTouchStart;
  Signal<const Gesture&> onTouchDown;
  Signal<const Gesture&> onTouchUp;

  // The layers a pick sees.
  uint32_t pickLayers = kDefaultRaycastLayers;

  // Fingers on the screen now (lifted ones no longer count).
  int touchCount() const;
  // The object a finger that is down picked this frame, or null.
  GameObject* pickedObject(int fingerIndex) const;

  void frameUpdate(float dt) override;

 private:
  struct Finger {
    int id = 0;
    Vec2 start;
    Handle<GameObject> picked;
    bool present = false;
    bool lifted = false;
  };
  GameObject* pick(Vec2 screenPoint) const;
  Gesture gesture(const Finger& f, const Touch& t) const;

  World& world_;
  std::vector<Finger> fingers_;
};

}  // namespace sd
