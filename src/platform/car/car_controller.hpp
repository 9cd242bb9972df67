#pragma once
// The car package's car: a Bullet raycast vehicle on its object's Rigidbody. Each wheel is a
// ray with a spring and a damper; grip is Bullet's friction slip (the wheels slide once the
// asked force passes frictionSlip times their load).
//
// Drive: an engine with a torque curve over rpm, a gearbox (automatic, or semi-automatic with
// GearUp / GearDown) and a final drive feed the driven wheels; brakes and a hand brake hold the
// wheels; steering narrows from maxSteerAngle at rest to highSpeedSteerAngle at
// highSpeedSteerKmh. Air drag and rolling resistance slow a coasting car.
//
// Whoever drives writes the inputs each frame (CarUserControl for the player, CarAIControl for
// traffic). A negative throttle brakes while the car rolls forward and reverses once it stands.
// With the engine off the car has no drive but still brakes. Disabling the controller leaves
// the car to roll as a plain body.
//
// Units: metres, seconds, newtons, newton-metres; speeds in km/h where named so.
#include <memory>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/physics/layers.hpp"

class btRaycastVehicle;
class btRigidBody;

namespace sd {

class AudioSource;
class Rigidbody;
class WheelRays;

struct CarWheel {
  Handle<GameObject> model;  // drawn wheel, placed and spun each frame (optional)
  Vec3 position;             // suspension mount in the car's local space
  float radius = 0.34f;
  bool steer = false;
  bool drive = false;
  bool handbrake = false;
  static void describe(Describer<CarWheel>& d);
};

struct TorquePoint {
  float rpm = 0;
  float torque = 0;  // N m
  static void describe(Describer<TorquePoint>& d);
};

class CarController : public Component {
 public:
  CarController();
  ~CarController() override;

  // --- settings ------------------------------------------------------------------------------
  std::vector<CarWheel> wheels;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 25;  // per unit of mass: 25 sinks a car 0.1 m under its weight
  // Damping as a share of critical damping (2 sqrt(stiffness)).
  float dampingCompression = 0.2f;
  float dampingRelaxation = 0.3f;
  float frictionSlip = 1.4f;
  // How much of a wheel's side force rolls the body (1 = all, at the contact point); low values
  // keep the car on its wheels in hard turns.
  float rollInfluence = 0.1f;
  std::vector<TorquePoint> torqueCurve;  // by increasing rpm
  std::vector<float> gearRatios;         // forward gears, first gear first
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float drivetrainEfficiency = 0.85f;
  float idleRpm = 900;
  float maxRpm = 6500;
  float shiftUpRpm = 5800;
  float shiftDownRpm = 2600;
  float topSpeedKmh = 190;
  float maxBrakeForce = 14000;  // all wheels together
  float handbrakeForce = 9000;  // the hand-brake wheels together
  float maxSteerAngle = 35;     // degrees
  float highSpeedSteerAngle = 7;
  float highSpeedSteerKmh = 130;
  float steerSpeed = 140;                          // degrees per second the wheels turn
  float dragCoefficient = 0.85f;                   // air drag: N per (m/s)^2
  float rollingResistance = 15;                    // N per m/s
  LayerMask groundLayers = kDefaultRaycastLayers;  // what the wheel rays stand on
  Handle<AudioSource> engineSound;                 // looped while the engine runs (optional)

  // --- inputs, written by the driver each frame ----------------------------------------------
  float throttleInput = 0;  // -1..1
  float brakeInput = 0;     // 0..1
  float steerInput = 0;     // -1 (left)..1 (right)
  bool handbrakeInput = false;
  // Gears change only through GearUp / GearDown when set.
  bool semiAutoGear = false;

  // --- state ---------------------------------------------------------------------------------
  bool engineRunning = true;
  int currentGear = 1;  // -1 reverse, 0 neutral, 1.. forward
  float engineRpm = 0;
  float speedKmh = 0;    // along the car's forward axis, negative when reversing
  float steerAngle = 0;  // degrees, positive to the right
  int wheelsOnGround = 0;

  // Engine on: drive again; off: no drive (the car can still brake and roll).
  void setEngineRunning(bool running);
  void EngineOn() { setEngineRunning(true); }
  void EngineOff() { setEngineRunning(false); }
  void StopEngineSound();
  void GearUp();
  void GearDown();

  // The player's current car of this run (the package's own record), or null.
  static CarController* current(World& world);
  static void setCurrent(World& world, CarController* car);

  // The engine's torque at `rpm` from the curve (flat beyond its ends).
  float torqueAt(float rpm) const;

  static void describe(Describer<CarController>& d);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  bool ensureVehicle();
  void drive(float dt);
  void placeWheelModels();

  Rigidbody* body_ = nullptr;
  btRigidBody* chassis_ = nullptr;  // the body the vehicle was built on
  Vec3 builtCenterOfMass_;
  std::unique_ptr<WheelRays> rays_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace sd
