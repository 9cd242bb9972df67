#pragma once
// Base of every behaviour attached to a scene object.
//
// The moments, in the order a component meets them: awake (once, when its object is first
// active), onEnable, start (before its first update), then each frame fixedUpdate (per fixed
// step), update, lateUpdate and onGUI; onDisable and onDestroy at the end. A moment a component
// does not override costs nothing after its first frame: the default body takes the component
// off that moment's list.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"

namespace sd {

class GameObject;
class Transform;
class World;
struct TypeInfo;
class Collider;
struct Collision;
template <class T>
class Describer;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // The registered description of this component's type; null for unregistered test types.
  const TypeInfo* typeInfo() const { return type_; }
  // The registered type name, or "Component" for unregistered types.
  const std::string& typeName() const;

  // Timed sequences owned by this component. startRoutine returns the id for stopRoutine and
  // isRoutineRunning; 0 when the routine ended within its first run, or was not started
  // because the object is inactive or destroyed (which logs one line).
  uint32_t startRoutine(Routine routine);
  void stopRoutine(uint32_t id);
  void stopAllRoutines();
  bool isRoutineRunning(uint32_t id) const;
  // Calls `fn` on this component after `seconds` of scaled game time; dies with it.
  template <class T>
  uint32_t invoke(void (T::*fn)(), double seconds) {
    T* self = static_cast<T*>(this);
    return invokeCall([self, fn] { (self->*fn)(); }, seconds, 0);
  }
  template <class T>
  uint32_t invokeRepeating(void (T::*fn)(), double seconds, double repeat) {
    T* self = static_cast<T*>(this);
    return invokeCall([self, fn] { (self->*fn)(); }, seconds, repeat);
  }
  void cancelInvoke(uint32_t id);
  void cancelInvokes();
  bool isInvoking() const;

  // Physics contacts, delivered after the physics step to both objects' components.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}

 protected:
  Component() = default;
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { moments_ &= ~kUpdate; }
  virtual void lateUpdate() { moments_ &= ~kLateUpdate; }
  virtual void fixedUpdate() { moments_ &= ~kFixedUpdate; }
  virtual void onGUI() { moments_ &= ~kGui; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // The application lost or regained the focus; went to the background or came back. Active
  // and enabled components hear it at the start of the frame, before the world is held at
  // time scale 0 (so a pause menu opened here is what the hold keeps) and after it is given
  // back.
  virtual void onApplicationFocus(bool /*hasFocus*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

 private:
  uint32_t invokeCall(std::function<void()> fn, double seconds, double repeat);

  static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kGui = 8;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startPending_ = false;
  bool enabledCalled_ = false;  // onEnable delivered and onDisable not yet
  uint8_t moments_ = kUpdate | kLateUpdate | kFixedUpdate | kGui;
  uint8_t listed_ = 0;        // moments whose world list holds this component
  uint32_t attachOrder_ = 0;  // place among its object's components, for finds by type
  friend class World;
  friend class GameObject;
  friend class ObjectTreeBuilder;
};

}  // namespace sd
