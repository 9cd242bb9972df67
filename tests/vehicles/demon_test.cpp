// The touch-driven creature: walking while "Right" is held, stopping the frame after the finger
// lifts, and the jump from the ground that peaks after about 0.6 s.
#include "platform/animation/animation.hpp"
#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/devices/touch_gestures.hpp"
#include "platform/physics/character_controller.hpp"
#include "vehicle_fixture.hpp"
#include "vehicles/demon_controller.hpp"

namespace sd::test {
namespace {

// A demon on the floor, a camera in front of it and three boxes to touch between the two. The
// controller is added last, on an object of its own, and is given no references to them.
struct DemonWorld : VehicleWorld {
  DemonWorld() {
    world.addSystem<Screen>();
    world.addSystem<TouchGestures>(world);
    GameObject& cam = object("Camera", {0, 5, -20});
    cam.tag = "MainCamera";
    camera = &cam.addComponent<Camera>();
    // The boxes are 2 units wide and do not overlap: "Left" covers x -4 to -2, "Up" -1 to 1 and
    // "Right" 2 to 4. A touch at the centre of one therefore cannot land on another.
    for (auto [name, at] :
         {std::pair{"Left", Vec3{-3, 5, -10}}, {"Right", Vec3{3, 5, -10}}, {"Up", Vec3{0, 8, -10}}})
      object(name, at).addComponent<BoxCollider>().size = {2, 2, 2};
    demon = &object("demon", {0, 1, 0});
    demon->addComponent<CharacterController>();
    auto& clips = demon->addComponent<Animation>();
    for (const char* clip : {"idle", "walk", "jump"}) clips.addClip(AnimationClip{clip, 1.0f, true});
    object("Controls").addComponent<DemonController>();
    step(10);  // on the floor
  }
  // Touches the centre of the named box as the camera sees it, then runs one frame. Every call
  // thus costs a frame, which the tests count as time.
  void touch(const char* target, TouchPhase phase) {
    const Vec3 p = camera->worldToScreenPoint(world.find(target)->transform().position());
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch = {0, {p.x, p.y}, {}, phase};
    world.input().queue(e);
    step();
  }
  Camera* camera;
  GameObject* demon;
};

TEST(DemonController, HoldingRightWalksItAndLiftingStopsItTheNextFrame) {
  DemonWorld w;
  const float x0 = w.demon->transform().position().x;
  w.touch("Right", TouchPhase::Began);
  // With the Began frame this makes 50 frames of 0.02 s, the second that the distance is measured
  // over.
  for (int i = 0; i < 49; ++i) w.touch("Right", TouchPhase::Stationary);
  EXPECT_NEAR(w.demon->transform().position().x - x0, 0.7f, 0.05f) << "0.7 units in a second";
  EXPECT_NEAR(w.demon->transform().eulerAngles().y, 90, 0.5f);
  w.touch("Right", TouchPhase::Ended);
  // Read after the frame that handled the lift, since only the frames after it must stand still.
  // Ten more frames of walking would add 0.14 units, well over the 0.02 allowed.
  const float stopped = w.demon->transform().position().x;
  w.step(10);
  EXPECT_NEAR(w.demon->transform().position().x, stopped, 0.02f);
}

TEST(DemonController, UpJumpsFromTheGroundOnlyAndPeaksAfterAboutSixTenths) {
  DemonWorld w;
  const float ground = w.demon->transform().position().y;
  w.touch("Up", TouchPhase::Began);
  w.touch("Up", TouchPhase::Ended);
  float top = ground;
  int topFrame = 0;
  // Counting starts at 2 because the two touches have already run two frames. The loop lasts past
  // the landing: up and down take about 1.2 s and frame 79 is at 1.58 s.
  for (int frame = 2; frame < 80; ++frame) {
    w.step();
    if (w.demon->transform().position().y > top) top = w.demon->transform().position().y, topFrame = frame;
  }
  // 3 / 5 gives 0.6 s to the peak, about frame 30, and 3 * 3 / (2 * 5) gives the 0.9 units of
  // height checked next.
  EXPECT_NEAR(topFrame * kDt, 0.6, 0.08) << "speed 3 against gravity 5";
  EXPECT_NEAR(top - ground, 0.9f, 0.1f);
  // In the air, "Up" does nothing: the climb speed is not set back to 3.
  w.touch("Up", TouchPhase::Began);
  w.touch("Up", TouchPhase::Ended);
  w.step(5);
  // On the ground the next touch would be a proper jump and the comparison below would mean
  // nothing, so the test stops here if the demon has landed.
  ASSERT_FALSE(w.demon->getComponent<CharacterController>()->isGrounded()) << "in the air";
  const auto* controls = w.world.find("Controls")->getComponent<DemonController>();
  // Seven frames into the jump the climb speed has dropped from 3 to about 2.3. A second jump
  // would lift it back towards 3, while a touch that is ignored leaves it falling further.
  const float before = controls->moveDirection.y;
  w.touch("Up", TouchPhase::Began);
  EXPECT_LT(controls->moveDirection.y, before);
}

}  // namespace
}  // namespace sd::test
