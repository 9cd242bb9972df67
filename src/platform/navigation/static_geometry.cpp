#include "platform/navigation/static_geometry.hpp"

#include "platform/animation/transform_track.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd {

std::vector<NavBox> gatherStaticBoxes(const World& world) {
  std::vector<NavBox> boxes;
  for (const BoxCollider* c : world.findObjectsOfType<BoxCollider>()) {
    if (c->isTrigger || !c->enabled()) continue;
    // The body that moves a collider sits on its object or above it. Asked of the hierarchy,
    // not of the physics service, so the mesh is the same in worlds that simulate nothing.
    if (const Rigidbody* body = c->gameObject().getComponentInParent<Rigidbody>();
        body && body->enabled() && !body->isKinematic)
      continue;
    // A walker's own box is not ground to walk around.
    if (c->gameObject().getComponentInParent<NavMeshAgent>()) continue;
    // Nor is a box that a keyframed track swings about (a door): the way through it is open
    // whenever the door is.
    if (c->gameObject().getComponent<TransformTrack>()) continue;
    const WorldShape shape = c->worldShape();
    boxes.push_back({shape.center, c->transform().rotation(), shape.halfExtents});
  }
  return boxes;
}

}  // namespace sd
