#include "platform/car/car_controller.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/car/car_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace sd {

// The wheels' rays go through the engine's own ray casts, so they see exactly what the game's
// queries see: never triggers, only the ground layers, and never the car itself.
class WheelRays final : public btVehicleRaycaster {
 public:
  WheelRays(Physics& physics, const Rigidbody& self, uint32_t mask)
      : physics_(physics), self_(self), mask_(mask) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const Vec3 origin = toVec(from);
    const Vec3 span = toVec(to) - origin;
    const float length = span.length();
    if (length <= 1e-6f) return nullptr;
    const Vec3 dir = span / length;
    // A mount inside the car's own body is not hit (a ray ignores what it starts in); one that
    // is outside it may be, and then the rest of the ray decides.
    const RaycastHit* hit = nullptr;
    std::optional<RaycastHit> nearest = physics_.raycast(origin, dir, length, mask_);
    if (nearest && nearest->collider->attachedRigidbody() != &self_) {
      hit = &*nearest;
    } else if (nearest) {
      physics_.raycastAll(origin, dir, all_, length, mask_);
      for (const RaycastHit& h : all_)
        if (h.collider->attachedRigidbody() != &self_) {
          hit = &h;
          break;
        }
    }
    if (!hit) return nullptr;
    result.m_hitPointInWorld = bt(hit->point);
    result.m_hitNormalInWorld = bt(hit->normal);
    result.m_distFraction = hit->distance / length;
    return hit->collider;
  }

 private:
  Physics& physics_;
  const Rigidbody& self_;
  uint32_t mask_;
  std::vector<RaycastHit> all_;
};

void CarWheel::describe(Describer<CarWheel>& d) {
  SD_FIELD(d, model);
  SD_FIELD(d, position);
  SD_FIELD(d, radius);
  SD_FIELD(d, steer);
  SD_FIELD(d, drive);
  SD_FIELD(d, handbrake);
}

void TorquePoint::describe(Describer<TorquePoint>& d) {
  SD_FIELD(d, rpm);
  SD_FIELD(d, torque);
}

CarController::CarController()
    : torqueCurve{{1000, 165}, {2500, 215}, {4000, 235}, {5500, 215}, {6500, 180}},
      gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f} {}

CarController::~CarController() = default;

CarController* CarController::current(World& world) { return world.run().get<CarRun>().current.get(); }

void CarController::setCurrent(World& world, CarController* car) { world.run().get<CarRun>().current = car; }

float CarController::torqueAt(float rpm) const {
  if (torqueCurve.empty()) return 0;
  if (rpm <= torqueCurve.front().rpm) return torqueCurve.front().torque;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const TorquePoint& a = torqueCurve[i - 1];
    const TorquePoint& b = torqueCurve[i];
    if (rpm <= b.rpm) {
      const float t = b.rpm > a.rpm ? (rpm - a.rpm) / (b.rpm - a.rpm) : 1;
      return a.torque + (b.torque - a.torque) * t;
    }
  }
  return torqueCurve.back().torque;
}

void CarController::setEngineRunning(bool running) {
  engineRunning = running;
  if (AudioSource* s = engineSound.get()) {
    if (running && isActiveAndEnabled() && !s->isPlaying()) s->play();
    if (!running) s->stop();
  }
}

void CarController::StopEngineSound() {
  if (AudioSource* s = engineSound.get()) s->stop();
}

void CarController::GearUp() {
  if (currentGear < static_cast<int>(gearRatios.size())) ++currentGear;
}

void CarController::GearDown() {
  if (currentGear > -1) --currentGear;
}

void CarController::awake() {
  body_ = gameObject().getComponent<Rigidbody>();
  if (!body_)
    log::error("CarController on '{}': the car needs a Rigidbody on its object", gameObject().path());
}

void CarController::onEnable() {
  if (engineRunning)
    if (AudioSource* s = engineSound.get(); s && !s->isPlaying()) s->play();
}

void CarController::onDisable() {
  // The body may leave the simulation meanwhile: the vehicle is built again on return.
  vehicle_.reset();
  chassis_ = nullptr;
  StopEngineSound();
}

bool CarController::ensureVehicle() {
  btRigidBody* b = body_ ? body_->bulletBody() : nullptr;
  if (!b || wheels.empty()) {
    vehicle_.reset();
    chassis_ = nullptr;
    return false;
  }
  const Vec3 com = body_->centerOfMass();
  if (vehicle_ && b == chassis_ && com == builtCenterOfMass_) return true;
  Physics* physics = world().system<Physics>();
  if (!physics) return false;
  if (!rays_) rays_ = std::make_unique<WheelRays>(*physics, *body_, groundLayers.value);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, b, rays_.get());
  // Y is up and +Z forward in this engine; Bullet's default axes would drive the car sideways.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const float mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 1;
  const float critical = 2 * std::sqrt(std::max(suspensionStiffness, 0.0f));
  for (const CarWheel& w : wheels) {
    // Bullet's chassis frame is the body's centre of mass.
    btWheelInfo& info = vehicle_->addWheel(bt(w.position - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspensionRestLength, w.radius, tuning, w.steer);
    info.m_suspensionStiffness = suspensionStiffness;
    info.m_wheelsDampingCompression = dampingCompression * critical;
    info.m_wheelsDampingRelaxation = dampingRelaxation * critical;
    info.m_frictionSlip = frictionSlip;
    info.m_rollInfluence = rollInfluence;
    info.m_maxSuspensionTravelCm = suspensionRestLength * 100;
    // Bullet's default (6000 N) would clip a heavy car's springs on every bump.
    info.m_maxSuspensionForce = mass * 9.81f * 4;
  }
  // Sweeps keep a fast car from passing through a thin wall between two steps.
  b->setCcdMotionThreshold(0.2f);
  b->setCcdSweptSphereRadius(0.3f);
  chassis_ = b;
  builtCenterOfMass_ = com;
  return true;
}

void CarController::fixedUpdate() {
  if (!ensureVehicle()) return;
  drive(time().fixedDeltaTime);
}

void CarController::drive(float dt) {
  if (dt <= 0) return;
  btRigidBody& b = *chassis_;
  const Vec3 forward = transform().forward();
  const Vec3 velocity = toVec(b.getLinearVelocity());
  const float forwardSpeed = dot(velocity, forward);  // m/s
  speedKmh = forwardSpeed * 3.6f;

  // Steering narrows with speed and follows the input at a limited rate.
  const float speedShare = std::clamp(std::abs(speedKmh) / std::max(highSpeedSteerKmh, 1.0f), 0.0f, 1.0f);
  const float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare;
  const float wanted = std::clamp(steerInput, -1.0f, 1.0f) * limit;
  const float turn = steerSpeed * dt;
  steerAngle = std::clamp(wanted, steerAngle - turn, steerAngle + turn);

  // What the driver asks for: drive in the direction of the gear, brake against the motion.
  const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
  float brake = std::clamp(brakeInput, 0.0f, 1.0f);
  if (!semiAutoGear) {
    if (throttle < 0 && speedKmh < 2 && currentGear >= 0) currentGear = -1;
    if (throttle > 0 && speedKmh > -2 && currentGear <= 0) currentGear = 1;
  }
  float demand = 0;
  if (currentGear < 0) {
    demand = std::max(0.0f, -throttle);
    if (throttle > 0) brake = std::max(brake, throttle);
  } else {
    demand = std::max(0.0f, throttle);
    if (throttle < 0) brake = std::max(brake, -throttle);
  }

  // Engine speed from the driven wheels' speed through the gearbox.
  float driveRadius = 0;
  int driven = 0, handbraked = 0;
  for (const CarWheel& w : wheels) {
    if (w.drive) {
      driveRadius += w.radius;
      ++driven;
    }
    if (w.handbrake) ++handbraked;
  }
  driveRadius = driven ? driveRadius / static_cast<float>(driven) : 0.34f;
  const int gears = static_cast<int>(gearRatios.size());
  auto ratioOf = [&](int gear) {
    if (gear < 0) return reverseRatio;
    if (gear == 0 || gear > gears) return 0.0f;
    return gearRatios[static_cast<size_t>(gear - 1)];
  };
  auto rpmIn = [&](int gear) {
    const float wheelRpm = std::abs(forwardSpeed) / driveRadius * 60 / (2 * kPi);
    return std::max(idleRpm, wheelRpm * ratioOf(gear) * finalDrive);
  };
  if (!semiAutoGear && currentGear > 0) {
    if (rpmIn(currentGear) > shiftUpRpm && currentGear < gears) ++currentGear;
    if (rpmIn(currentGear) < shiftDownRpm && currentGear > 1 && rpmIn(currentGear - 1) < shiftUpRpm)
      --currentGear;
  }
  const float ratio = ratioOf(currentGear);
  engineRpm = std::min(rpmIn(currentGear), maxRpm);

  float wheelForce = 0;  // all driven wheels together
  if (engineRunning && ratio > 0 && demand > 0 && rpmIn(currentGear) < maxRpm &&
      std::abs(speedKmh) < topSpeedKmh)
    wheelForce = torqueAt(engineRpm) * demand * ratio * finalDrive * drivetrainEfficiency / driveRadius;
  if (currentGear < 0) wheelForce = -wheelForce;

  // Bullet's brake is an impulse cap per step, and holds a wheel only while it gets no drive.
  const int n = static_cast<int>(wheels.size());
  // A car left alone settles instead of rolling on for ever (engine braking and tyre losses).
  const float idleHold = demand == 0 && brake == 0 ? rollingResistance * 20 : 0;
  for (int i = 0; i < n; ++i) {
    const CarWheel& w = wheels[static_cast<size_t>(i)];
    float brakeForce = brake * maxBrakeForce / static_cast<float>(n) + idleHold / static_cast<float>(n);
    if (w.handbrake && handbrakeInput) brakeForce += handbrakeForce / static_cast<float>(handbraked);
    const bool braking = brakeForce > 0;
    vehicle_->applyEngineForce(w.drive && !braking ? wheelForce / static_cast<float>(driven) : 0, i);
    vehicle_->setBrake(braking ? brakeForce * dt : 0, i);
    vehicle_->setSteeringValue(w.steer ? steerAngle * kDeg2Rad : 0, i);
  }

  // Air drag and rolling resistance.
  const float speed = velocity.length();
  if (speed > 1e-3f) {
    const Vec3 resist = velocity * (-(dragCoefficient * speed + rollingResistance));
    b.applyCentralForce(bt(resist) * b.getLinearFactor());
  }
  if (demand > 0 || brake > 0 || handbrakeInput || speed > 0.05f) b.activate(true);

  vehicle_->updateVehicle(dt);
  wheelsOnGround = 0;
  for (int i = 0; i < n; ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround;
}

void CarController::lateUpdate() {
  bool anyModel = false;
  for (const CarWheel& w : wheels) anyModel |= static_cast<bool>(w.model);
  if (!anyModel) {
    Component::lateUpdate();  // nothing to draw: this moment is not needed
    return;
  }
  placeWheelModels();
}

void CarController::placeWheelModels() {
  if (!vehicle_) return;
  const int n = std::min(static_cast<int>(wheels.size()), vehicle_->getNumWheels());
  for (int i = 0; i < n; ++i) {
    GameObject* model = wheels[static_cast<size_t>(i)].model.get();
    if (!model) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const CarWheel& w = wheels[static_cast<size_t>(i)];
    // Placed from the suspension length and angles, not from Bullet's wheel matrix (whose
    // basis can come back mirrored).
    const float length =
        info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : suspensionRestLength;
    Transform& t = model->transform();
    t.setLocalPosition(w.position - Vec3::up() * length);
    t.setLocalRotation(Quat::euler(0, w.steer ? steerAngle : 0, 0) *
                       Quat::euler(-info.m_rotation * kRad2Deg, 0, 0));
  }
}

void CarController::describe(Describer<CarController>& d) {
  SD_FIELD(d, wheels);
  SD_FIELD(d, suspensionRestLength);
  SD_FIELD(d, suspensionStiffness);
  SD_FIELD(d, dampingCompression);
  SD_FIELD(d, dampingRelaxation);
  SD_FIELD(d, frictionSlip);
  SD_FIELD(d, rollInfluence);
  SD_FIELD(d, torqueCurve);
  SD_FIELD(d, gearRatios);
  SD_FIELD(d, reverseRatio);
  SD_FIELD(d, finalDrive);
  SD_FIELD(d, drivetrainEfficiency);
  SD_FIELD(d, idleRpm);
  SD_FIELD(d, maxRpm);
  SD_FIELD(d, shiftUpRpm);
  SD_FIELD(d, shiftDownRpm);
  SD_FIELD(d, topSpeedKmh);
  SD_FIELD(d, maxBrakeForce);
  SD_FIELD(d, handbrakeForce);
  SD_FIELD(d, maxSteerAngle);
  SD_FIELD(d, highSpeedSteerAngle);
  SD_FIELD(d, highSpeedSteerKmh);
  SD_FIELD(d, steerSpeed);
  SD_FIELD(d, dragCoefficient);
  SD_FIELD(d, rollingResistance);
  SD_FIELD(d, groundLayers);
  SD_FIELD(d, engineSound);
  SD_FIELD(d, throttleInput);
  SD_FIELD(d, brakeInput);
  SD_FIELD(d, steerInput);
  SD_FIELD(d, handbrakeInput);
  SD_FIELD(d, semiAutoGear);
  SD_FIELD(d, engineRunning);
  SD_FIELD(d, currentGear);
  SD_FIELD(d, engineRpm);
  SD_FIELD(d, speedKmh);
  SD_FIELD(d, steerAngle);
  SD_FIELD(d, wheelsOnGround);
  SD_OP(d, EngineOn);
  SD_OP(d, EngineOff);
  SD_OP(d, StopEngineSound);
  SD_OP(d, GearUp);
  SD_OP(d, GearDown);
}
SD_REGISTER_COMPONENT(CarController);

}  // namespace sd
