#pragma once
// A capsule moved by script with collision: move() slides it along what it touches, climbs
// steps up to stepOffset and slopes up to slopeLimit, and reports which sides touched. It stands
// upright whatever its object's rotation, is not pushed by anything, and stops at colliders of
// every layer its own layer collides with, other controllers included. Dynamic bodies collide
// with it as with a kinematic body.
#include <cstdint>

#include "platform/physics/collider.hpp"

namespace sd {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool has(CollisionFlags flags, CollisionFlags side) {
  return (flags & side) != CollisionFlags::None;
}

class CharacterController : public Collider {
 public:
  CharacterController() : Collider(ShapeKind::Capsule, true) {}
  float radius = 0.5f;
  float height = 2.0f;       // total, caps included
  float slopeLimit = 45.0f;  // degrees; steeper ground counts as a wall
  float stepOffset = 0.3f;   // metres a grounded move may step up

  // Moves by `motion` (metres) with collision, and returns the sides that touched something.
  // A controller that is not enabled does not move.
  CollisionFlags move(Vec3 motion);
  // Below touched something in the last move.
  bool isGrounded() const { return has(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // The displacement of the last move over the frame time.
  Vec3 velocity() const { return velocity_; }

  static void describe(Describer<CharacterController>& d);

 protected:
  ColliderDimensions dimensions() const override { return {{}, radius, height, 1}; }

 private:
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_;
  bool warnedMotion_ = false;  // a move that was no distance has been logged
  friend class PhysicsSpace;
};

}  // namespace sd
