#pragma once
// A character that walks the navigation mesh to a destination.
//
// setDestination samples the goal on the mesh and asks for a path; the navigation service
// searches it later in the same frame (pathPending until then) and moves the agent each frame
// along the straightened path, accelerating, braking into the goal and turning to face its
// motion. The agent stops (zero velocity) once it is within stoppingDistance of the end of its
// path. An unreachable goal leads to the reachable point nearest to it; destination() then
// reports that point.
//
// The agent's own position lives on the mesh; with updatePosition it is written to the
// transform every frame, and moving the transform from outside moves the agent: a short move
// slides along the mesh, a long one re-places the agent (as warp does).
#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/math/quat.hpp"

namespace sd {

class Navigation;

// Polygons an agent's path holds; a longer path is followed in pieces.
inline constexpr int kMaxAgentPath = 256;

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;
  static void describe(Describer<NavMeshAgent>& d);

  // Scene settings. Metres, seconds, degrees.
  float speed = 3.5f;           // top speed along the path
  float angularSpeed = 120.0f;  // turning rate, degrees per second
  float acceleration = 8.0f;    // speeding up and braking
  float stoppingDistance = 0.0f;
  bool autoBraking = true;  // slow down into the end of the path instead of stopping dead
  float baseOffset = 0.0f;  // height of the transform above the mesh
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;  // holds the agent where it is; its path stays

  // False when the agent is not active, not on the mesh, or no mesh lies near `target`.
  bool setDestination(Vec3 target);
  // The end of the current path, the asked-for point while a search is pending, or where the
  // agent stands when it has no path.
  Vec3 destination() const;
  // Along the path; unknown (infinity) while a search is pending, zero without a path.
  float remainingDistance() const;
  bool pathPending() const { return state_ == State::Pending; }
  bool hasPath() const { return state_ == State::Ready; }
  Vec3 velocity() const { return velocity_; }
  // The agent's simulated position (the transform follows it when updatePosition is set).
  Vec3 nextPosition() const { return position_; }
  // Moves the agent to the mesh point nearest `position` without walking; a destination it had
  // is searched again from there. False (the agent stays) when no mesh is near.
  bool warp(Vec3 position);
  void resetPath();

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  enum class State : uint8_t { None, Pending, Ready };
  struct Path;  // the Detour path corridor, in detour_state.hpp
  friend class Navigation;

  // Puts the agent on the mesh point nearest `p`; false when there is none.
  bool place(Vec3 p);
  // Valid polygon ids for the current mesh, placing the agent at its transform after a rebuild.
  bool onCurrentMesh();
  // The full search, served by the navigation service.
  void search();
  // One frame of movement.
  void step(float dt);
  void followTransform();
  void arrive();
  void faceMotion(Vec3 direction, float dt);
  void writeTransform();
  Vec3 transformFeet() const;

  Navigation* nav_ = nullptr;
  std::unique_ptr<Path> path_;
  uint32_t generation_ = 0;  // mesh generation of the corridor's polygon ids
  State state_ = State::None;
  bool settled_ = false;        // arrived, and neither it nor its target moved since
  bool partial_ = false;        // the path ends short of the goal, at the nearest reachable point
  bool truncated_ = false;      // the path was cut at the corridor's length
  bool targetDragged_ = false;  // the target moved along the mesh since the last search
  bool inUrgent_ = false, inRefresh_ = false;
  bool warnedOffMesh_ = false;
  Vec3 position_;  // on the mesh
  Vec3 written_;   // position_ as last written to the transform
  Vec3 velocity_;
  Vec3 goal_;  // the asked-for destination, sampled on the mesh
  float remaining_ = 0;
  double searchedAt_ = 0;  // scaled time of the last full search
  uint64_t searchedFrame_ = 0;
};

}  // namespace sd
