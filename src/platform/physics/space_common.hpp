#pragma once
// What the parts of a physics space share: how its objects are marked and filtered in Bullet.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/contact_pairs.hpp"
#include "platform/physics/physics.hpp"

namespace sd::space {

// A body's btRigidBody carries this user index; a collider's own object carries 0.
inline constexpr int kBodyTag = 1;
// Fixed objects (static or moved by script) never pair with each other in the broadphase;
// triggers pair with nothing there (their contacts come from the space's own index) and stay in
// it only for ray casts.
inline constexpr int kFixedGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kFixedMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
inline constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Metres a broadphase box reaches past its shape: a mover updates Bullet's tree only when it
// leaves that box.
inline constexpr float kFatMargin = 0.25f;

inline uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

inline ContactEvent eventOf(ContactEvent::Kind kind, const ContactPair& p) {
  ContactEvent e;
  e.kind = kind;
  e.a = p.a;
  e.b = p.b;
  e.point = p.point;
  e.normal = p.normal;
  e.relativeVelocity = p.relativeVelocity;
  return e;
}

}  // namespace sd::space
