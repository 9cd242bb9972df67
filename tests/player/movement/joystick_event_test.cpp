// The joystick bridge: how far the stick is pushed picks the run animation and the stick's
// speed pair; a jump mutes the pushes for its lock, but a release always stops the run.
#include "player/joystick_event.hpp"

#include "platform/animation/animator.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "player/player_world.hpp"
#include "scripting/useful_functions.hpp"

namespace sd::test {
namespace {

// Puts a stick, a "character" animator and a JoystickEvent into a PlayerWorld, so that tests can
// push the stick and read the run flags and the speed pair. A push goes in through the stick's
// onMove, and the bridge responds by changing the animator and the stick. The pointers refer to
// objects owned by w and are valid as long as the Bridge is.
struct Bridge {
  Bridge() {
    GameObject& group = w.world.createObject("Joysticks");
    GameObject& stickObject = w.world.createObject("MoveStick");
    stickObject.transform().setParent(&group.transform());
    stick = &stickObject.addComponent<VirtualJoystick>();
    stick->joystickName = "Move_Turn_Joystick";
    w.world.createObject("Director").addComponent<UsefulFunctions>().joystic = &group;
    GameObject& model = w.world.createObject("Model");
    animator = &model.addComponent<Animator>();
    animator->setController("character");
    bridge = &model.addComponent<JoystickEvent>();
    w.step();
  }
  // Calls the stick directly, so the effect can be checked without stepping a frame. The name is
  // passed on, which lets a test pose as another stick.
  void move(const char* name, float y) { stick->onMove(JoystickMove{name, {0, y}}); }

  PlayerWorld w;
  VirtualJoystick* stick;
  Animator* animator;
  JoystickEvent* bridge;
};

// The size of the push decides and its sign does not: 0.3 and -0.4 give {50, 5}, while 0.5 and -1
// give {70, 10}, so 0.5 already belongs to the faster pair. {1, 1} is the pair before a push has
// been accepted.
TEST(JoystickEvent, ThePushPicksTheSpeedPairAndRuns) {
  struct Case {
    const char* what;
    const char* name;
    float y;
    bool jumping;
    bool runs;
    Vec2 speed;
  };
  const Case cases[] = {
      {"a small push", "Move_Turn_Joystick", 0.3f, false, true, {50, 5}},
      {"a small push back", "Move_Turn_Joystick", -0.4f, false, true, {50, 5}},
      {"half way", "Move_Turn_Joystick", 0.5f, false, true, {70, 10}},
      {"all the way back", "Move_Turn_Joystick", -1, false, true, {70, 10}},
      {"sideways only", "Move_Turn_Joystick", 0, false, false, {1, 1}},
      {"another stick", "CameraStick", 0.8f, false, false, {1, 1}},
      {"during the jump lock", "Move_Turn_Joystick", 0.8f, true, false, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b;
    b.bridge->isJumping = c.jumping;
    b.move(c.name, c.y);
    EXPECT_EQ(b.animator->getBool("run"), c.runs);
    // Even a full push leaves "fastRun" off.
    EXPECT_FALSE(b.animator->getBool("fastRun"));
    EXPECT_EQ(b.stick->speed.x, c.speed.x);
    EXPECT_EQ(b.stick->speed.y, c.speed.y);
  }
}

TEST(JoystickEvent, ReleasingStopsTheRunEvenDuringTheJumpLock) {
  Bridge b;
  b.move("Move_Turn_Joystick", 0.9f);
  // The lock is set after the push, since a push during the lock would be muted and there would be
  // no run to stop.
  b.bridge->isJumping = true;
  b.stick->onMoveEnd(JoystickMove{"Move_Turn_Joystick", {}});
  EXPECT_FALSE(b.animator->getBool("run"));
}

TEST(JoystickEvent, ADisabledBridgeHearsNothing) {
  Bridge b;
  b.bridge->setEnabled(false);
  b.move("Move_Turn_Joystick", 0.9f);
  EXPECT_FALSE(b.animator->getBool("run"));
  // Enabling the bridge again must restore its hearing, so the same push now starts the run.
  b.bridge->setEnabled(true);
  b.move("Move_Turn_Joystick", 0.9f);
  EXPECT_TRUE(b.animator->getBool("run"));
}

TEST(JoystickEvent, TheJumpSetsTheBridgeLockForThreeSeconds) {
  Bridge b;
  // The bridge sits on a separate model, so the player's input has to be pointed at it before the
  // jump.
  b.w.input->joystickevent = b.bridge;
  b.w.down("space");
  b.w.step();
  EXPECT_TRUE(b.bridge->isJumping);
  b.w.seconds(3.1);
  EXPECT_FALSE(b.bridge->isJumping);
}

}  // namespace
}  // namespace sd::test
