#pragma once
// The car package's AI driver, for street traffic: it steers its car through the waypoints of a
// route (the children of `route`, in order, from the nearest one on), holds its cruise speed,
// slows before sharp corners and inside brake zones, and keeps its distance from whatever is
// ahead of it on the road.
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/physics/layers.hpp"

namespace sd {

class CarController;
class Rigidbody;

// A trigger volume that caps the speed of AI cars inside it (junctions, bends, crossings).
class BrakeZone : public Component {
 public:
  float targetSpeed = 50;  // km/h
  static void describe(Describer<BrakeZone>& d);
};

class CarAIControl : public Component {
 public:
  Handle<GameObject> route;          // its children are the waypoints
  bool loop = true;                  // after the last waypoint comes the first again; else the car stops
  float cruiseSpeed = 50;            // km/h
  float cornerSpeed = 20;            // km/h for a right-angle turn
  float reachRadius = 6;             // metres: a waypoint this near is passed
  float lookAhead = 4;               // metres aimed ahead on the lane, and 0.3 s of travel more
  float sensorRange = 18;            // metres looked ahead for obstacles
  float keepDistance = 5;            // metres kept from the obstacle ahead
  Vec3 sensorOffset{0, 0.7f, 2.3f};  // where the look ahead starts, in the car's local space
  LayerMask obstacleLayers = kDefaultRaycastLayers;

  int waypointIndex = -1;  // -1 until the driver starts: then the nearest waypoint
  float speedLimit = 0;    // km/h wanted this step, for the dump

  int waypointCount() const { return static_cast<int>(points_.size()); }

  static void describe(Describer<CarAIControl>& d);

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  float zoneLimit() const;
  // Waypoint `index`, wrapped round a loop; null past the ends of an open route.
  GameObject* point(int index) const;

  Handle<CarController> car_;
  Handle<Rigidbody> body_;
  std::vector<Handle<GameObject>> points_;
  std::vector<Handle<BrakeZone>> zones_;  // the brake zones the car is inside
};

}  // namespace sd
