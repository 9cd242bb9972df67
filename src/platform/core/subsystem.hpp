#pragma once
// An engine service that the frame drives at fixed points (physics, navigation, animation...).
namespace sd {

class Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // After the components' fixed updates of one fixed step (physics steps and sends contacts).
  virtual void fixedStep(float /*dt*/) {}
  // After the routines, before the late updates (agents and animators advance).
  virtual void frameUpdate(float /*dt*/) {}
  // Before a scene's objects are destroyed by an unload.
  virtual void sceneUnloading(Scene& /*scene*/) {}
};

}  // namespace sd
