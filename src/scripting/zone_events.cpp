/*
 * Runs a zone's bindings when a player-tagged object enters its trigger; awake() first binds the
 * event to the zone's own object.
 */
#include "scripting/zone_events.hpp"

#include "platform/physics/collider.hpp"

namespace sd {

void ZoneEvents::awake() { onPlayerEnter.bind(gameObject(), "ZoneEvents onPlayerEnter"); }

void ZoneEvents::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) onPlayerEnter.invoke(gameObject());
}

void ZoneEvents::describe(Describer<ZoneEvents>& d) { SD_FIELD(d, onPlayerEnter); }
SD_REGISTER_COMPONENT(ZoneEvents);

}  // namespace sd
