/*
 * Feeds touches through the world's input queue and checks the gestures that come out, together
 * with the object picked under each finger. GestureScene sets box targets before a camera and
 * writes a line of text per signal; a test queues touches, runs world.step and compares the lines.
 * Since touch() only queues, several touches can share a frame.
 */
#include <gtest/gtest.h>

#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/touch_gestures.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace sd {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Three touch targets ten units in front of the main camera, and a log of the gestures.
struct GestureScene {
  std::vector<std::string> log;  // outlives the world
  World world;
  // The systems are references into world and are made in the order of declaration, so world has
  // to stand above them.
  Screen& screen = world.addSystem<Screen>();
  Physics& physics = world.addSystem<Physics>(world);
  TouchGestures& gestures = world.addSystem<TouchGestures>(world);
  Camera* camera = nullptr;

  GestureScene() {
    GameObject& cam = world.createObject("Camera");
    cam.tag = "MainCamera";
    camera = &cam.addComponent<Camera>();
    target("Left", {-3, 0, 10});
    target("Right", {3, 0, 10});
    target("Up", {0, 3, 10});
    // The listeners capture this helper by value, because they run long after the constructor's
    // local is gone.
    auto name = [](const Gesture& g) {
      return g.pickedObject ? g.pickedObject->name : std::string("nothing");
    };
    gestures.onTouchStart.connect([this, name](const Gesture& g) { log.push_back("start " + name(g)); });
    gestures.onTouchDown.connect([this, name](const Gesture& g) {
      log.push_back("down " + std::to_string(g.fingerIndex) + " " + name(g));
    });
    gestures.onTouchUp.connect([this, name](const Gesture& g) { log.push_back("up " + name(g)); });
    world.step(kDt);
  }
  GameObject& target(std::string name, Vec3 at) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = {2, 2, 2};
    return o;
  }
  // Gives the pixel over the object's centre, so tests can name targets instead of coordinates.
  // The object must exist, as the result of find() is used directly.
  Vec2 onScreen(std::string_view object) const {
    const Vec3 p = camera->worldToScreenPoint(world.find(object)->transform().position());
    return {p.x, p.y};
  }
  void touch(Vec2 at, TouchPhase phase, int finger = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch = {finger, at, {}, phase};
    world.input().queue(e);
  }
};

TEST(TouchGestures, EachPhasePicksTheObjectUnderTheFinger) {
  GestureScene s;
  s.touch(s.onScreen("Up"), TouchPhase::Began);
  s.world.step(kDt);
  EXPECT_EQ(s.gestures.touchCount(), 1);
  s.touch(s.onScreen("Up"), TouchPhase::Stationary);
  s.world.step(kDt);
  EXPECT_EQ(s.gestures.pickedObject(0), s.world.find("Up"));
  s.touch(s.onScreen("Right"), TouchPhase::Moved);
  s.world.step(kDt);
  s.touch(s.onScreen("Right") + Vec2{0, 400}, TouchPhase::Moved);  // off every target
  s.world.step(kDt);
  s.touch(s.onScreen("Right"), TouchPhase::Ended);
  s.world.step(kDt);
  // Five touches give five lines: the Began frame reports a start without a down, and the Ended
  // frame an up without a new pick, although that finger lifts over Right.
  EXPECT_EQ(s.log, (std::vector<std::string>{"start Up", "down 0 Up", "down 0 Right", "down 0 nothing",
                                             "up nothing"}))
      << "touch up carries the last pick";
  EXPECT_EQ(s.gestures.touchCount(), 0);
  EXPECT_EQ(s.gestures.pickedObject(0), nullptr);
}

TEST(TouchGestures, FingersAreTrackedApart) {
  GestureScene s;
  // Fingers 0 and 3 leave a gap, so picks must be looked up by finger index and not by position in
  // a list.
  s.touch(s.onScreen("Left"), TouchPhase::Began, 0);
  s.touch(s.onScreen("Right"), TouchPhase::Began, 3);
  s.world.step(kDt);
  EXPECT_EQ(s.gestures.touchCount(), 2);
  // No event is queued for this frame, yet both report down: a finger stays held until its Ended
  // arrives.
  s.world.step(kDt);  // both held still
  EXPECT_EQ(s.gestures.pickedObject(0), s.world.find("Left"));
  EXPECT_EQ(s.gestures.pickedObject(3), s.world.find("Right"));
  EXPECT_EQ(s.log, (std::vector<std::string>{"start Left", "start Right", "down 0 Left", "down 3 Right"}));

  s.world.destroy(*s.world.find("Right"));
  s.touch(s.onScreen("Left"), TouchPhase::Ended, 0);
  s.world.step(kDt);
  EXPECT_EQ(s.gestures.touchCount(), 1);
  s.world.step(kDt);
  EXPECT_EQ(s.log.back(), "down 3 nothing") << "a destroyed target is no longer picked";

  s.log.clear();
  // Finger 3 has not lifted, so its down line comes before the two of this tap.
  s.touch({5, 5}, TouchPhase::Began, 7);
  s.touch({5, 5}, TouchPhase::Ended, 7);
  s.world.step(kDt);
  EXPECT_EQ(s.log, (std::vector<std::string>{"down 3 nothing", "start nothing", "up nothing"}))
      << "a tap within one frame still starts and ends";
}

}  // namespace
}  // namespace sd
