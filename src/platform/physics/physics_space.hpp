#pragma once
// One scene's simulated space: its Bullet world, the records of its colliders and bodies, the
// spatial index of their shapes and the contact pairs of the last step. The physics components
// and the Physics service use it; game code does not.
//
// Bullet simulates the bodies and reports their collisions, and its broadphase answers ray
// casts. Overlap queries, trigger contacts and character controllers run on the space's own
// index with exact shape tests, which a crowd of controllers needs to stay cheap.
//
// Bullet pairs a mover (a controller or a collider moved by script) only with bodies, so a
// mover's box in Bullet's tree matters to a step only when a body could reach it in that step:
// before each simulated step the movers within reach of a body get their boxes brought up to
// date and are active in Bullet, and keep their boxes up to date until a step finds them out of
// reach; the others keep stale boxes and sleep there, so that Bullet's step neither refreshes
// nor pairs them. A ray cast brings every stale box up to date first.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/contact_pairs.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/shape_grid.hpp"

namespace sd {

// How a collider moves, which decides what it meets.
enum class Motion : uint8_t {
  Static,  // no body, no controller, never moved: meets only colliders that move
  Moving,  // moved by scripts or a controller: a kinematic obstacle for bodies
  Body,    // moved by its Rigidbody
};

struct ColliderRecord {
  Collider* owner = nullptr;  // null: a free slot
  uint32_t serial = 0;        // order of arrival in the space; pair keys and event order use it
  WorldShape shape;
  // What the shape was computed from, to notice changes: while the transform's placement
  // version and the collider's own fields stay the same, nothing is read again.
  uint32_t placementVersion = 0;
  Vec3 position, scale, center;
  Quat rotation;
  ColliderDimensions dims;
  int layer = 0;
  Tag tag;
  bool trigger = false;
  bool controller = false;
  Motion motion = Motion::Static;
  BodyRecord* body = nullptr;
  const Transform* parent = nullptr;  // the object's parent when its body was last looked for
  Vec3 bodyLocalPosition;             // a body's solid: its placement in the body's frame when last built
  Quat bodyLocalRotation;
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // every collider that is not a body's solid
  Aabb fat;                  // the box the broadphase holds, wider than the shape so small moves cost nothing
  bool boxStale = false;     // the shape left `fat` and Bullet's tree was not told: in staleBoxes_
  bool awake = false;        // active in Bullet, as a body could reach it at the last step: in awakeMovers_
  uint32_t reachedStep = 0;  // the last step that found a body could reach it, or before which it came
};

struct BodyRecord {
  Rigidbody* owner = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<uint32_t> solids;     // slots of the compound's children, in child order
  std::vector<uint32_t> attached;   // slots of every collider it carries, triggers included
  Vec3 centerOfMass;                // from the object's origin, in the object's rotated frame
  Vec3 velocityBefore, spinBefore;  // before the step: a collision reports the approach
  // The settings as last applied to Bullet.
  float mass = 0, drag = -1, angularDrag = -1, dampingStep = 0;
  bool kinematic = false, gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // The pose last written to (or read from) the transform: anything else is a script's teleport.
  Vec3 writtenPosition;
  Quat writtenRotation;
  bool hasTargetPosition = false, hasTargetRotation = false;
  Vec3 targetPosition;
  Quat targetRotation;
};

class PhysicsSpace {
 public:
  // What one controller move may touch: bound spheres, and shapes that stay put meanwhile.
  struct Nearby {
    float x, y, z, r;
    const WorldShape* shape;
  };

  PhysicsSpace(Physics& physics, Scene& scene);
  ~PhysicsSpace();
  PhysicsSpace(const PhysicsSpace&) = delete;
  PhysicsSpace& operator=(const PhysicsSpace&) = delete;

  Scene& scene() const { return scene_; }

  // A collider that comes back as another kind keeps its place in the order (`serial`).
  void addCollider(Collider& c, uint32_t serial = 0);
  // `exits` owes the collider's trigger partners an exit (it was disabled, not destroyed).
  void removeCollider(Collider& c, bool exits);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  // Lets go of every collider and body (their scene is unloading) and returns those whose
  // objects now belong to another scene, for their new space.
  void releaseAll(std::vector<Collider*>& movedColliders, std::vector<Rigidbody*>& movedBodies);

  void step(float dt, std::vector<ContactEvent>& events);

  void overlapSphere(Vec3 c, float r, const QueryFilter& filter, std::vector<Collider*>& out);
  // Appends the hits of the ray (dir of unit length); with `nearestOnly`, keeps out.back() the
  // nearest hit so far instead.
  void raycast(Vec3 origin, Vec3 dir, float maxDistance, const QueryFilter& filter, bool nearestOnly,
               std::vector<RaycastHit>& out);
  CollisionFlags moveController(CharacterController& cc, Vec3 motion);

  Rigidbody* attachedBody(const Collider& c) const {
    const BodyRecord* b = records_[c.slot_].body;
    return b ? b->owner : nullptr;
  }
  void setGravity(Vec3 g);
  // The Bullet world, for the joints' constraints.
  btDiscreteDynamicsWorld& dynamics() { return *world_; }

  // Rigidbody calls.
  void applyBodySettings(BodyRecord& b);
  Vec3 bodyCenterOfMass(const BodyRecord& b) const;
  // The point of the body's solids nearest to p, or its centre of mass when it has none.
  Vec3 bodyClosestPoint(const BodyRecord& b, Vec3 p) const;

 private:
  friend struct RayCandidates;

  uint32_t allocateSlot();
  void removeRecord(uint32_t slot, bool exits);
  // Reads the collider's placement and dimensions into its shape; says what changed.
  enum Change : uint8_t { kNone = 0, kMoved = 1, kReshaped = 2 };
  uint8_t readPlacement(ColliderRecord& r);
  std::unique_ptr<btCollisionShape> makeShape(const ColliderRecord& r) const;
  btTransform objectTransform(const ColliderRecord& r) const;
  void syncCollider(uint32_t slot);
  void placeObject(ColliderRecord& r);
  void fitBox(ColliderRecord& r);
  // Brings Bullet's boxes of the movers up to date before a ray is cast through its tree.
  void flushBoxes();
  // Before a simulated step of dt: the movers some body could reach get their boxes and wake
  // in Bullet, the rest sleep there.
  void wakeMoversInReach(float dt);
  void makeObject(ColliderRecord& r);
  void dropObject(ColliderRecord& r);
  void updateIndex(uint32_t slot);
  bool fixed(const ColliderRecord& r) const;
  ShapeGrid& gridOf(const ColliderRecord& r) { return r.trigger ? triggers_ : solids_; }

  BodyRecord* bodyFor(const Collider& c) const;
  void attach(BodyRecord& b, uint32_t slot);
  void detach(uint32_t slot);
  void rebuildBody(BodyRecord& b);
  void releaseJoints(btRigidBody& body);
  void syncBody(BodyRecord& b);
  void writeBack(BodyRecord& b);
  void removeBodyRecord(size_t index);
  void wakeBodiesNear(const Aabb& box);
  btTransform bodyFrame(const BodyRecord& b, Vec3 position, Quat rotation) const;

  void findTriggerPairs(std::vector<ContactEvent>& events);
  void findCollisionPairs(std::vector<ContactEvent>& events);
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
  void rayCandidate(const btCollisionObject* o);

  Physics& physics_;
  Scene& scene_;

  struct LayerFilter : btOverlapFilterCallback {
    const Physics* physics = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } layerFilter_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;

  std::vector<ColliderRecord> records_;  // by slot
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> triggerSlots_;
  // Movers whose broadphase box is out of date (an entry whose record is no longer stale is
  // skipped; a slot may appear twice).
  std::vector<uint32_t> staleBoxes_;
  std::vector<uint32_t> awakeMovers_;                // the movers that are active in Bullet, once each
  uint32_t reachStep_ = 0;                           // counts the simulated steps
  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // in the order they came
  int dynamicBodies_ = 0;
  uint32_t nextSerial_ = 1;
  ShapeGrid solids_, triggers_;
  PairSet triggerPairs_, collisionPairs_;
  std::vector<Nearby> nearby_;

  // The ray cast in progress.
  struct Ray {
    Vec3 origin, dir;
    float maxDistance = 0;
    const QueryFilter* filter = nullptr;
    bool nearestOnly = false;
    std::vector<RaycastHit>* out = nullptr;
  } ray_;

  // Declared last so it goes first: Bullet's world touches its objects while it is torn down.
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace sd
