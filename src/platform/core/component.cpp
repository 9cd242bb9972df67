/*
 * Forwards a component's requests to its object and world. A change of the enabled flag is
 * reported to the world, while routines and delayed calls go to the world's routines with this
 * component as owner, which is how the stop-all and cancel-all forms find them. The world is
 * reached through gameObject_, which is null until the component is attached, so a constructor
 * cannot use these calls.
 */
#include "platform/core/component.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_info.hpp"
#include "platform/core/world.hpp"

namespace sd {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const Time& Component::time() const { return gameObject_->world().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes before the world is told, so code run by that call already sees the new
  // state.
  enabled_ = enabled;
  world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && gameObject_->activeInHierarchy();
}

const std::string& Component::typeName() const {
  // Static because a reference to it is returned.
  static const std::string unregistered = "Component";
  return type_ ? type_->name : unregistered;
}

// Only the object's state and destruction are tested: a disabled component on an active object
// passes.
uint32_t Component::startRoutine(Routine routine) {
  // A routine cannot run on an inactive object, as it would be ended at once.
  if (!gameObject_->activeInHierarchy() || destroyed()) {
    log::warn("'{}': {} starts no routine: its object is {}", gameObject_->path(), typeName(),
              destroyed() ? "destroyed" : "inactive");
    return 0;
  }
  return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(uint32_t id) { world().routines().stop(id); }
bool Component::isRoutineRunning(uint32_t id) const { return id != 0 && world().routines().running(id); }
void Component::stopAllRoutines() { world().routines().stopOwnedBy(*this); }

uint32_t Component::invokeCall(std::function<void()> fn, double seconds, double repeat) {
  return world().routines().invoke(*this, std::move(fn), seconds, repeat);
}
void Component::cancelInvoke(uint32_t id) { world().routines().cancelInvoke(id); }
void Component::cancelInvokes() { world().routines().cancelInvokesOf(*this); }
bool Component::isInvoking() const { return world().routines().isInvoking(*this); }

}  // namespace sd
