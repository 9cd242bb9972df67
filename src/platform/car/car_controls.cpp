/*
 * Turns touches and keys into the inputs of the player's car. Buttons and the steering wheel each
 * remember the finger that holds them; MobileCarControls polls that state on request, and
 * CarUserControl merges it with the keyboard and writes the result to its CarController every
 * driven frame. Gear changes skip this path: a gear button calls the current car directly on the
 * press. The control type and the current car live in the run's CarRun record, so separate objects
 * agree on them.
 */
#include "platform/car/car_controls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/car/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sd {

// --- buttons -------------------------------------------------------------------------------

void CarControlButton::pointerDown(const PointerEvent& e) {
  // The first finger owns the button until it lifts; a second one neither takes it over nor shifts
  // again.
  if (finger_ >= 0) return;
  finger_ = e.fingerId;
  // The other controls have no press action; they are read as held state through pressed().
  if (control != CarControl::GearUp && control != CarControl::GearDown) return;
  if (CarController* car = CarController::current(world())) {
    if (control == CarControl::GearUp)
      car->GearUp();
    else
      car->GearDown();
  }
}

void CarControlButton::pointerUp(const PointerEvent& e, bool) {
  if (e.fingerId == finger_) finger_ = -1;
}

void CarControlButton::describe(Describer<CarControlButton>& d) { SD_FIELD(d, control); }
SD_REGISTER_COMPONENT(CarControlButton);

// --- steering wheel ------------------------------------------------------------------------

void SteeringWheel::pointerDown(const PointerEvent& e) {
  if (finger_ >= 0) return;
  finger_ = e.fingerId;
  last_ = e.position;
}

// Adds up the angle swept around the centre since the last event, so a grab never makes the wheel
// jump. Dragging from (10, 0) to (0, -10) about the centre gives cross -100 and dot 0, hence a
// turn of +90 degrees.
void SteeringWheel::pointerDrag(const PointerEvent& e) {
  if (e.fingerId != finger_) return;
  const Vec2 c = rectTransform().screenRect().center();
  const Vec2 a = last_ - c, b = e.position - c;
  last_ = e.position;
  // Within one unit of the centre the direction is too unsteady to measure. last_ has already
  // moved on, so the skipped stretch is not added later.
  if (a.length() < 1 || b.length() < 1) return;
  // Screen y grows upwards, so a clockwise drag (a turn to the right) has a negative cross.
  const float turn = -std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;
  angle = std::clamp(angle + turn, -maxAngle, maxAngle);
}

void SteeringWheel::pointerUp(const PointerEvent& e, bool) {
  if (e.fingerId == finger_) finger_ = -1;
}

void SteeringWheel::update() {
  if (finger_ >= 0 || angle == 0) return;
  // Unscaled time lets the wheel spring back even when game time is slowed or stopped; from 180
  // degrees at 540 per second it takes a third of a second.
  const float step = returnSpeed * time().unscaledDeltaTime;
  // The bound at zero stops the last step from overshooting to the other side.
  angle = angle > 0 ? std::max(0.0f, angle - step) : std::min(0.0f, angle + step);
}

void SteeringWheel::describe(Describer<SteeringWheel>& d) {
  SD_FIELD(d, maxAngle);
  SD_FIELD(d, returnSpeed);
  SD_FIELD(d, angle);
}
SD_REGISTER_COMPONENT(SteeringWheel);

// --- the controls canvas -------------------------------------------------------------------

MobileControlType MobileCarControls::controlType(World& world) {
  return world.run().get<CarRun>().controlType;
}

void MobileCarControls::setControlType(World& world, MobileControlType type) {
  world.run().get<CarRun>().controlType = type;
}

void MobileCarControls::start() {
  // The buttons are gathered once, so one added under this object later is not polled.
  for (CarControlButton* b : gameObject().getComponentsInChildren<CarControlButton>(true))
    buttons_.emplace_back(b);
  if (GameObject* w = steeringWheel.get()) wheel_ = w->getComponentInChildren<SteeringWheel>(true);
}

bool MobileCarControls::held(CarControl c) const {
  for (const auto& h : buttons_)
    if (const CarControlButton* b = h.get(); b && b->control == c && b->pressed()) return true;
  return false;
}

float MobileCarControls::throttle() const {
  // Gas and brake held together cancel out to 0.
  return (held(CarControl::Gas) ? 1.0f : 0.0f) - (held(CarControl::Brake) ? 1.0f : 0.0f);
}

float MobileCarControls::steer() const {
  switch (controlType(world())) {
    case MobileControlType::TouchScreen:
      return (held(CarControl::Right) ? 1.0f : 0.0f) - (held(CarControl::Left) ? 1.0f : 0.0f);
    case MobileControlType::Gyro:
      return std::clamp(world().input().getAxis(tiltAxis), -1.0f, 1.0f);
    case MobileControlType::SteeringWheel:
      return wheel_ ? wheel_->value() : 0.0f;
  }
  return 0;
}

bool MobileCarControls::handbrake() const { return held(CarControl::Handbrake); }

void MobileCarControls::update() {
  const int type = static_cast<int>(controlType(world()));
  // The shown values start at -1, which matches no real state, so the first update sets every
  // group. Later ones touch the groups only on a change. Gyro matches neither group and hides
  // both.
  if (type != shownType_) {
    shownType_ = type;
    if (GameObject* t = touchSteering.get())
      t->setActive(type == static_cast<int>(MobileControlType::TouchScreen));
    if (GameObject* w = steeringWheel.get())
      w->setActive(type == static_cast<int>(MobileControlType::SteeringWheel));
  }
  const CarController* car = CarController::current(world());
  const int gears = car && car->semiAutoGear ? 1 : 0;
  if (gears != shownGears_) {
    shownGears_ = gears;
    if (GameObject* g = gearButtons.get()) g->setActive(gears == 1);
  }
}

void MobileCarControls::describe(Describer<MobileCarControls>& d) {
  SD_FIELD(d, touchSteering);
  SD_FIELD(d, steeringWheel);
  SD_FIELD(d, gearButtons);
  SD_FIELD(d, tiltAxis);
}
SD_REGISTER_COMPONENT(MobileCarControls);

// --- the player's car ----------------------------------------------------------------------

void CarUserControl::onEnable() {
  if (auto* car = gameObject().getComponent<CarController>()) CarController::setCurrent(world(), car);
}

void CarUserControl::start() {
  car_ = gameObject().getComponent<CarController>();
  if (!car_) log::error("CarUserControl on '{}': no CarController on the object", gameObject().path());
  if (Canvas* c = controls.get()) mobile_ = c->gameObject().getComponent<MobileCarControls>();
}

void CarUserControl::update() {
  CarController* car = car_.get();
  if (!car) return;
  const Canvas* canvas = controls.get();
  // Without an assigned canvas the handle has no id and the car is always driven; with an id, a
  // canvas that can't be reached counts as not driving.
  const bool driving = !controls.id() || (canvas && canvas->isActiveAndEnabled());
  if (!driving) {
    // Released only on the change from driving to not driving, so inputs written afterwards by
    // another driver are left alone.
    if (driving_) {  // the player got out: let go of everything
      car->throttleInput = car->steerInput = car->brakeInput = 0;
      car->handbrakeInput = false;
    }
    driving_ = false;
    return;
  }
  driving_ = true;
  CarController::setCurrent(world(), car);
  const Input& in = world().input();
  float throttle = in.getAxis(throttleAxis);
  float steer = in.getAxis(steerAxis);
  bool handbrake = in.getButton(handbrakeButton);
  if (const MobileCarControls* m = mobile_.get()) {
    // The keyboard goes first: the on-screen value counts only while the axis reads exactly 0. The
    // hand brake accepts either source.
    if (throttle == 0) throttle = m->throttle();
    if (steer == 0) steer = m->steer();
    handbrake = handbrake || m->handbrake();
  }
  car->throttleInput = std::clamp(throttle, -1.0f, 1.0f);
  car->steerInput = std::clamp(steer, -1.0f, 1.0f);
  // Braking goes through negative throttle, which CarController::drive turns into brake or reverse
  // according to the gear.
  car->brakeInput = 0;
  car->handbrakeInput = handbrake;
  if (car->semiAutoGear) {
    if (in.getKeyDown(gearUpKey)) car->GearUp();
    if (in.getKeyDown(gearDownKey)) car->GearDown();
  }
}

void CarUserControl::describe(Describer<CarUserControl>& d) {
  SD_FIELD(d, controls);
  SD_FIELD(d, throttleAxis);
  SD_FIELD(d, steerAxis);
  SD_FIELD(d, handbrakeButton);
  SD_FIELD(d, gearUpKey);
  SD_FIELD(d, gearDownKey);
}
SD_REGISTER_COMPONENT(CarUserControl);

}  // namespace sd
