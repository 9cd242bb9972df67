// The player's driving: keyboard and on-screen controls reach the car only while the
// controls' canvas is on; each control type steers its own way.
#include <gtest/gtest.h>

#include "platform/camera/screen.hpp"
#include "platform/car/car_camera.hpp"
#include "platform/car/car_controls.hpp"
#include "platform/car/car_fixture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd::test {
namespace {

// A player's car on a road, with on-screen controls on a canvas. Touches and axis values are
// queued as input events, the controls turn them into throttle and steering, and CarUserControl
// hands these to the car while the canvas it refers to is enabled. The world owns the objects, so
// the pointers kept here last as long as the fixture.
struct Cockpit : CarWorld {
  Cockpit() {
    world.addSystem<Screen>();
    world.addSystem<UiSystem>(world);
    road();
    GameObject& c = world.createObject("CarControls");
    canvas = &c.addComponent<Canvas>();
    mobile = &c.addComponent<MobileCarControls>();
    gas = &button("Gas", c, CarControl::Gas, {500, -250});
    GameObject& turn = world.createObject("TouchSteering");
    turn.transform().setParent(&c.transform(), false);
    RectTransform::of(turn);
    right = &button("Right", turn, CarControl::Right, {-400, -250});
    GameObject& wheelObject = element("Wheel", c, {-450, 150}, {200, 200});
    wheel = &wheelObject.addComponent<SteeringWheel>();
    mobile->touchSteering = &turn;
    mobile->steeringWheel = &wheelObject;
    // The name has to be qualified, because the member car hides the base class function of the
    // same name.
    car = &CarWorld::car("PlayerCar", {0, 0, 0});
    user = &car->gameObject().addComponent<CarUserControl>();
    user->controls = canvas;
    // The controls and the car go through two frames before a test touches them.
    step(2);
  }
  GameObject& element(std::string name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setParent(&parent.transform(), false);
    RectTransform& r = o.addComponent<RectTransform>();
    r.sizeDelta = size;
    r.setAnchoredPosition(at);
    return o;
  }
  CarControlButton& button(std::string name, GameObject& parent, CarControl control, Vec2 at) {
    auto& b = element(std::move(name), parent, at, {120, 120}).addComponent<CarControlButton>();
    b.control = control;
    return b;
  }
  // Canvas units from the centre of a 1280x720 screen to screen pixels from the bottom left.
  static Vec2 pixel(Vec2 at) { return {640 + at.x, 360 + at.y}; }
  // Positions are given in canvas units: the gas button at (500, -250) becomes pixel (1140, 110).
  // A finger stays down over the following steps until an Ended event is queued for the same id.
  void touch(int finger, Vec2 at, TouchPhase phase) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch.fingerId = finger;
    e.touch.position = pixel(at);
    e.touch.phase = phase;
    world.input().queue(e);
  }
  // The value stays in force until another event changes it, so one call holds a pedal down over
  // many steps.
  void axis(const char* name, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.name = name;
    e.value = value;
    world.input().queue(e);
  }

  Canvas* canvas;
  MobileCarControls* mobile;
  CarControlButton *gas, *right;
  SteeringWheel* wheel;
  CarController* car;
  CarUserControl* user;
};

TEST(Controls, KeyboardDrivesOnlyWhileTheControlsCanvasIsOn) {
  Cockpit c;
  c.canvas->setEnabled(false);
  // Queued once for the whole test: the axis stays at 1 throughout, and only the canvas decides
  // whether it reaches the car.
  c.axis("Vertical", 1);
  c.step(60);
  EXPECT_EQ(c.car->throttleInput, 0);
  EXPECT_LT(std::abs(c.car->speedKmh), 0.5f);
  c.canvas->setEnabled(true);
  c.step(60);
  EXPECT_EQ(c.car->throttleInput, 1);
  EXPECT_GT(c.car->speedKmh, 5);
  EXPECT_EQ(CarController::current(c.world), c.car);
  c.canvas->setEnabled(false);  // the player gets out with the pedal down
  c.step();
  EXPECT_EQ(c.car->throttleInput, 0) << "nothing stays held";
}

TEST(Controls, HeldOnScreenButtonsDriveAndSteer) {
  Cockpit c;
  c.touch(0, {500, -250}, TouchPhase::Began);
  // A different finger id keeps this press separate, so gas and steering are held at the same
  // time.
  c.touch(1, {-400, -250}, TouchPhase::Began);
  c.step(30);
  EXPECT_TRUE(c.gas->pressed());
  EXPECT_EQ(c.car->throttleInput, 1);
  EXPECT_EQ(c.car->steerInput, 1);
  c.touch(0, {500, -250}, TouchPhase::Ended);
  c.touch(1, {-400, -250}, TouchPhase::Ended);
  c.step(2);  // the controls hear of touches after the cars have read them: one frame late
  EXPECT_EQ(c.car->throttleInput, 0);
  EXPECT_EQ(c.car->steerInput, 0);
}

TEST(Controls, ControlTypeChoosesHowTheCarSteers) {
  struct Case {
    MobileControlType type;
    bool buttonsShown, wheelShown;
  };
  for (const Case k :
       {Case{MobileControlType::TouchScreen, true, false}, Case{MobileControlType::Gyro, false, false},
        Case{MobileControlType::SteeringWheel, false, true}}) {
    SCOPED_TRACE(static_cast<int>(k.type));
    // Each case gets a new world, so no control type, tilt or wheel angle carries over from the
    // one before.
    Cockpit c;
    MobileCarControls::setControlType(c.world, k.type);
    c.axis("Tilt", -0.5f);
    c.step();
    // Set after the step and read without another one, so the wheel has no chance to spring back.
    // Tilt and wheel angle are present in all three cases, and each type must ignore the input
    // that is not its own.
    c.wheel->angle = 90;
    EXPECT_EQ(c.mobile->touchSteering->activeSelf(), k.buttonsShown);
    EXPECT_EQ(c.mobile->steeringWheel->activeSelf(), k.wheelShown);
    // A wheel angle of 90 degrees steers by 0.5. With the touch buttons the result is 0, because
    // none is pressed.
    const float expected = k.type == MobileControlType::Gyro ? -0.5f : (k.wheelShown ? 0.5f : 0.0f);
    EXPECT_NEAR(c.mobile->steer(), expected, 0.05f);
  }
}

TEST(Controls, SteeringWheelTurnsWithTheFingerAndSpringsBack) {
  Cockpit c;
  MobileCarControls::setControlType(c.world, MobileControlType::SteeringWheel);
  c.step();
  c.touch(0, {-450, 240}, TouchPhase::Began);  // the top of the wheel
  // The grab needs a frame of its own, because the turn is measured from where the finger first
  // took hold.
  c.step();
  // The wheel's centre is (-450, 150), so the finger goes from 90 units above it to 90 units to
  // its right, from twelve o'clock to three. Clockwise counts as positive and steers right.
  c.touch(0, {-360, 150}, TouchPhase::Moved);  // a quarter turn clockwise
  c.step(2);
  EXPECT_NEAR(c.wheel->angle, 90, 1);
  EXPECT_GT(c.car->steerInput, 0.4f);
  c.touch(0, {-360, 150}, TouchPhase::Ended);
  // Half a second is enough for the wheel to come back, and it must stop at exactly 0 rather than
  // close to it.
  c.step(30);
  EXPECT_EQ(c.wheel->angle, 0);
}

TEST(Controls, CarCameraChasesOrLooksDown) {
  Cockpit c;
  GameObject& camObject = c.world.createObject("CarCam");
  // The camera is given no target; it finds the car that the player's controls have made current.
  auto& cam = camObject.addComponent<CarCamera>();
  cam.followRate = 1000;  // no lag, for the test
  c.step();
  const Vec3 car = c.car->transform().position();
  // The car faces +Z, so behind it means a smaller z.
  EXPECT_NEAR(camObject.transform().position().z, car.z - cam.distance, 0.1f) << "behind the current car";
  EXPECT_NEAR(camObject.transform().position().y, car.y + cam.height, 0.1f);
  cam.SetTopDown();
  c.step();
  EXPECT_NEAR(camObject.transform().position().y, car.y + cam.topDownHeight, 0.1f);
  // A forward y below -0.99 allows about 8 degrees off straight down.
  EXPECT_LT(camObject.transform().forward().y, -0.99f);
  cam.SetThirdPerson();
  c.step();
  EXPECT_NEAR(camObject.transform().position().y, car.y + cam.height, 0.1f);
}

}  // namespace
}  // namespace sd::test
