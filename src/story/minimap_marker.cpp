/*
 * Keeps a minimap marker over the target of the first usable guidance arrow. start resolves the
 * arrow components once; lateUpdate then picks the target, switches the drawn marker and places
 * this object inside the map's bounds. The bounds are recomputed from the camera each frame, so
 * changes of its size or aspect are followed.
 */
#include "story/minimap_marker.hpp"

#include <algorithm>

#include "platform/camera/camera.hpp"
#include "platform/core/world.hpp"
#include "story/guidance.hpp"

namespace sd {

void MinimapTargetMarker::start() {
  // Objects that carry no arrow component are dropped here; an arrow added to the list after start
  // is not picked up.
  pointers_.clear();
  for (const Handle<GameObject>& h : arrows)
    if (GameObject* a = h.get())
      if (auto* p = a->getComponent<arrow>()) pointers_.emplace_back(p);
}

GameObject* MinimapTargetMarker::shownTarget() const {
  for (const Handle<arrow>& h : pointers_) {
    const arrow* p = h.get();
    // The child count is tested before child(0) is taken on the next line.
    if (!p || !p->gameObject().activeInHierarchy() || p->transform().childCount() == 0) continue;
    if (!p->transform().child(0)->gameObject().activeSelf()) continue;
    if (GameObject* t = p->target.get()) return t;
  }
  return nullptr;
}

void MinimapTargetMarker::lateUpdate() {
  GameObject* shape = marker.get();
  const Camera* map = minimapCam.get();
  // Without a map camera there is no target either, so the marker is hidden and the code below can
  // rely on `map`.
  const GameObject* target = map ? shownTarget() : nullptr;
  if (shape && shape->activeSelf() != (target != nullptr)) shape->setActive(target != nullptr);
  if (!target) return;
  const Vec3 centre = map->transform().position();
  const Vec3 at = target->transform().position();
  // The map's half extents in metres: orthographicSize is half its height (north-south).
  const float halfZ = std::max(map->orthographicSize - edgeMargin, 0.0f);
  const float halfX = std::max(map->orthographicSize * map->aspect() - edgeMargin, 0.0f);
  float dx = at.x - centre.x, dz = at.z - centre.z;
  // Pulled in along the line from the map's centre, so the marker keeps the target's bearing.
  const float over =
      std::max(halfX > 0 ? std::abs(dx) / halfX : 0.0f, halfZ > 0 ? std::abs(dz) / halfZ : 0.0f);
  // Both offsets are divided by the larger ratio. With a size of 50, aspect 1 and margin 8 the
  // half extents are 42; a target at (84, 21) gives a ratio of 2 and lands at (42, 10.5). A half
  // extent of 0 counts as ratio 0, which avoids dividing by it.
  if (over > 1) {
    dx /= over;
    dz /= over;
  }
  transform().setPosition({centre.x + dx, centre.y - below, centre.z + dz});
}

void MinimapTargetMarker::describe(Describer<MinimapTargetMarker>& d) {
  SD_FIELD(d, arrows);
  SD_FIELD(d, minimapCam);
  SD_FIELD(d, marker);
  SD_FIELD(d, below);
  SD_FIELD(d, edgeMargin);
}
SD_REGISTER_COMPONENT(MinimapTargetMarker);

}  // namespace sd
