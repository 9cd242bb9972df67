/*
 * Moves, turns and blinks scene objects, each component working alone from its own fields. The
 * three movers scale their step by the frame time, while the light runs a routine that sleeps
 * between toggles.
 */
#include "vehicles/small_movers.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"

namespace sd {

namespace {
constexpr float kOrbitDegreesPerSecond = 50;
}

void UpDownObjectC::update() {
  const float dt = time().deltaTime;
  transform().translate(Vec3{moveX, moveY, moveZ} * dt, Space::Self);
  // The reversing frame adds nothing to wait. With a duration of 1 and frames of 0.25 s, four
  // frames bring wait to 1 and the fifth moves and reverses, so each leg takes five frames.
  if (wait >= duration) {
    moveX = -moveX;
    moveY = -moveY;
    moveZ = -moveZ;
    wait = 0;
  } else {
    wait += dt;
  }
}

void UpDownObjectC::describe(Describer<UpDownObjectC>& d) {
  SD_FIELD(d, moveX);
  SD_FIELD(d, moveY);
  SD_FIELD(d, moveZ);
  SD_FIELD(d, wait);
  SD_FIELD(d, duration);
}
SD_REGISTER_COMPONENT(UpDownObjectC);

void RotateObjectC::update() {
  transform().rotate(Vec3{rotateX, rotateY, rotateZ} * time().deltaTime, Space::Self);
}

void RotateObjectC::describe(Describer<RotateObjectC>& d) {
  SD_FIELD(d, rotateX);
  SD_FIELD(d, rotateY);
  SD_FIELD(d, rotateZ);
}
SD_REGISTER_COMPONENT(RotateObjectC);

void rotatecamera::update() {
  if (GameObject* t = target.get())
    transform().rotateAround(t->transform().position(), Vec3::up(),
                             kOrbitDegreesPerSecond * time().deltaTime);
}

void rotatecamera::describe(Describer<rotatecamera>& d) { SD_FIELD(d, target); }
SD_REGISTER_COMPONENT(rotatecamera);

void FlickeringLight::start() {
  // Replaces whatever testLight held with the light on this object.
  testLight = gameObject().getComponent<Light>();
  if (!testLight) {
    log::error("FlickeringLight on '{}': no Light on the object", gameObject().path());
    return;
  }
  startRoutine(flicker());
}

Routine FlickeringLight::flicker() {
  for (;;) {
    co_await Wait(world().random().range(minWaitTime, maxWaitTime));
    // The handle is read again after each wait, because the light may have gone meanwhile.
    if (Light* light = testLight.get()) light->setEnabled(!light->enabled());
  }
}

void FlickeringLight::describe(Describer<FlickeringLight>& d) {
  SD_FIELD(d, testLight);
  SD_FIELD(d, minWaitTime);
  SD_FIELD(d, maxWaitTime);
}
SD_REGISTER_COMPONENT(FlickeringLight);

}  // namespace sd
