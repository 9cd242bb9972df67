/*
 * Drags fingers over an on-screen stick and checks its axes, its move signals and the motion it
 * gives the player. JoystickScene builds a canvas with the stick and its thumb, ties the x axis to
 * turning and the y axis to moving the player, and records the signals as text. touch() queues one
 * event and also steps the world, so each call is one frame of 1/60 second and the loops of calls
 * below stand for time.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr Vec2 kCentre{200, 200};  // the stick's centre on screen; its radius is 100 pixels

struct JoystickScene {
  std::vector<std::string> events;  // outlives the world: its teardown ends a held stick's move
  World world;
  Screen& screen = world.addSystem<Screen>();
  UiSystem& ui = world.addSystem<UiSystem>(world);
  Physics& physics = world.addSystem<Physics>(world);
  GameObject& player = world.createObject("Player");
  VirtualJoystick* stick = nullptr;
  RectTransform* thumb = nullptr;

  JoystickScene() {
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& area = world.createObject("Joystick");
    area.transform().setParent(&canvas.transform(), false);
    RectTransform& r = area.addComponent<RectTransform>();
    // With both anchors in the corner, sizeDelta is the size itself and the anchored position is
    // in screen pixels, so touches can use the same numbers.
    r.anchorMin = r.anchorMax = {0, 0};
    // A width of 200 gives the radius of 100: a finger 50 pixels off centre reads 0.5.
    r.sizeDelta = {200, 200};
    r.setAnchoredPosition(kCentre);
    stick = &area.addComponent<VirtualJoystick>();
    stick->joystickName = "Move_Turn_Joystick";
    // Degrees per second for the turning x axis, units per second for the moving y axis.
    stick->speed = {50, 5};
    stick->xAxisTransform = &player;
    stick->xAxisAction = JoystickAction::Rotate;
    stick->yAxisTransform = &player;
    stick->yAxisAction = JoystickAction::Translate;
    GameObject& knob = world.createObject("Thumb");
    knob.transform().setParent(&area.transform(), false);
    thumb = &knob.addComponent<RectTransform>();
    stick->thumb = thumb;
    stick->onMove.connect([this](const JoystickMove& m) {
      events.push_back(fmt::format("move {} {:.2f},{:.2f}", m.joystickName, m.axis.x, m.axis.y));
    });
    stick->onMoveEnd.connect(
        [this](const JoystickMove& m) { events.push_back(fmt::format("end {}", m.joystickName)); });
    world.step(kDt);
  }
  void touch(Vec2 at, TouchPhase phase, int finger = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch = {finger, at, {}, phase};
    world.input().queue(e);
    world.step(kDt);
  }
};

TEST(Joystick, AxesFollowTheDraggedFinger) {
  JoystickScene s;
  // (300, 300) is 100 right and 100 up, a length of 141, and is cut to length 1 in the same
  // direction: 0.7071 on each axis. (205, 203) is only 5.8 pixels out, 0.058 of the radius, and
  // reads as zero.
  struct Case {
    Vec2 at;
    Vec2 axis;
  } cases[] = {
      {{250, 200}, {0.5f, 0}},
      {{200, 150}, {0, -0.5f}},
      {{200, 400}, {0, 1}},  // beyond the rim: clamped to length 1
      {{300, 300}, {0.7071f, 0.7071f}},
      {{205, 203}, {0, 0}},  // inside the dead zone
  };
  s.touch(kCentre, TouchPhase::Began);
  EXPECT_TRUE(s.stick->held());
  EXPECT_EQ(s.stick->touchId, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "finger at " << c.at.x << "," << c.at.y);
    s.touch(c.at, TouchPhase::Moved);
    EXPECT_NEAR(s.stick->axisX(), c.axis.x, 1e-3f);
    EXPECT_NEAR(s.stick->axisY(), c.axis.y, 1e-3f);
  }
  s.touch({250, 200}, TouchPhase::Moved);
  EXPECT_NEAR(s.thumb->anchoredPosition().x, 50, 1e-3f) << "the knob follows inside the area";
  // Cleared after the Moved frame, so that the list covers two frames: the held one gives a move,
  // the release gives the end and no further move.
  s.events.clear();
  s.touch({250, 200}, TouchPhase::Stationary);
  s.touch({250, 200}, TouchPhase::Ended);
  EXPECT_EQ(s.events,
            (std::vector<std::string>{"move Move_Turn_Joystick 0.50,0.00", "end Move_Turn_Joystick"}))
      << "a move every frame while held off centre, one end on release";
  EXPECT_FALSE(s.stick->held());
  EXPECT_EQ(s.stick->touchId, -1);
  EXPECT_EQ(s.stick->axisX(), 0);
  EXPECT_EQ(s.thumb->anchoredPosition(), (Vec2{0, 0}));

  // 400 pixels from the centre on both axes, while the area reaches only 100.
  s.touch({600, 600}, TouchPhase::Began, 1);
  EXPECT_FALSE(s.stick->held()) << "a finger outside the area does not take the stick";
}

TEST(Joystick, AxesTurnAndMoveTheirTransformsBySpeed) {
  JoystickScene s;
  s.touch(kCentre, TouchPhase::Began);
  s.touch({200, 300}, TouchPhase::Moved);  // full forward
  // The Moved call above is already the first frame, so the loop starts at 1 and adds 59: 60
  // frames of 5/60 make 5 units.
  for (int i = 1; i < 60; ++i) s.touch({200, 300}, TouchPhase::Stationary);
  EXPECT_NEAR(s.player.transform().position().z, 5, 1e-3f) << "60 frames of 5 units per second";
  // 60 frames of 50/60 degrees turn the player by 50; the y axis is back at zero, so it does not
  // move meanwhile.
  s.touch({300, 200}, TouchPhase::Moved);  // full right
  for (int i = 1; i < 60; ++i) s.touch({300, 200}, TouchPhase::Stationary);
  EXPECT_NEAR(s.player.transform().eulerAngles().y, 50, 1e-2f) << "50 degrees per second about its own up";
  s.touch({200, 300}, TouchPhase::Moved);
  s.touch({200, 300}, TouchPhase::Stationary);
  const Vec3 p = s.player.transform().position();
  // The first leg ran along z and left x at 0. Two frames after the turn cover 2 * 5/60 = 0.167
  // units, and sin 50 = 0.766 of that gives an x of about 0.128.
  EXPECT_NEAR(p.x, 5 * kDt * 2 * std::sin(50 * kDeg2Rad), 1e-3f) << "forward is the turned forward";

  // The finger stays at full forward, so only the time scale can hold the player still.
  s.world.time().timeScale = 0;
  s.touch({200, 300}, TouchPhase::Stationary);
  EXPECT_EQ(s.player.transform().position(), p) << "nothing moves while the game is paused";
}

TEST(Joystick, APlayerWithACharacterControllerMovesThroughItAndStopsAtWalls) {
  JoystickScene s;
  s.player.transform().setPosition({0, 1, 0});
  s.player.addComponent<CharacterController>();  // radius 0.5
  GameObject& wall = s.world.createObject("Wall");
  wall.transform().setPosition({0, 1, 3});
  // The near face lies at z = 3 - 0.5 = 2.5; the controller's radius of 0.5 stops its centre at 2.
  wall.addComponent<BoxCollider>().size = {10, 4, 1};
  s.world.step(kDt);
  s.touch(kCentre, TouchPhase::Began);
  s.touch({200, 300}, TouchPhase::Moved);
  // With the Moved frame, 121 frames ask for about 10 units, far more than the way to the wall.
  for (int i = 0; i < 120; ++i) s.touch({200, 300}, TouchPhase::Stationary);
  EXPECT_NEAR(s.player.transform().position().z, 2, 0.05f) << "10 units of push end at the wall's face";
}

TEST(Joystick, SettingTheTouchIdToMinusOneDropsTheHeldFinger) {
  JoystickScene s;
  s.touch(kCentre, TouchPhase::Began);
  s.touch({200, 300}, TouchPhase::Moved);
  s.events.clear();
  // Letting go this way shows by the next frame: it brings the end and no move, although the
  // finger is still reported on the stick.
  s.stick->touchId = -1;
  s.touch({200, 300}, TouchPhase::Stationary);
  EXPECT_EQ(s.events, (std::vector<std::string>{"end Move_Turn_Joystick"}));
  EXPECT_FALSE(s.stick->held());
  const Vec3 p = s.player.transform().position();
  s.touch({250, 300}, TouchPhase::Moved);
  EXPECT_EQ(s.stick->axisX(), 0) << "the dropped finger is ignored until it lifts";
  EXPECT_EQ(s.player.transform().position(), p);
  // Once lifted, finger 0 may take the stick again. The new press lands 50 pixels right of the
  // centre, and the axis reads 0.5 from the press alone, without a drag.
  s.touch({250, 300}, TouchPhase::Ended);
  s.touch({250, 200}, TouchPhase::Began);
  EXPECT_NEAR(s.stick->axisX(), 0.5f, 1e-3f) << "a new press takes the stick again";

  // Hiding the joystick under a held finger ends the move at once, and showing it again does
  // not give it back the finger.
  s.events.clear();
  s.stick->gameObject().setActive(false);
  EXPECT_EQ(s.events, (std::vector<std::string>{"end Move_Turn_Joystick"}));
  s.stick->gameObject().setActive(true);
  // A move of the old finger is not a press, so the stick stays free.
  s.touch({250, 250}, TouchPhase::Moved);
  EXPECT_FALSE(s.stick->held());
}

TEST(Joystick, AButtonOverTheStickTakesItsTouches) {
  JoystickScene s;
  GameObject& b = s.world.createObject("Jump");
  b.transform().setParent(&s.world.find("Canvas")->transform(), false);
  RectTransform& r = b.addComponent<RectTransform>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.sizeDelta = {60, 60};
  // The button covers 240 to 300 on both axes, inside the stick's 100 to 300, so a press at (270,
  // 270) lies on both and only one may answer it.
  r.setAnchoredPosition({270, 270});
  b.addComponent<Image>();
  int clicks = 0;
  b.addComponent<Button>().onClick.addListener([&] { ++clicks; });
  s.world.step(kDt);
  s.touch({270, 270}, TouchPhase::Began);
  s.touch({270, 270}, TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(s.events.empty());
  EXPECT_TRUE(s.ui.pointerOverUi(kCentre)) << "the stick's area counts as UI for gameplay";
}

}  // namespace
}  // namespace sd
