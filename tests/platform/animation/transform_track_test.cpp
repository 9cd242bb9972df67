// A keyframed move played by the animator beside it, from wherever the object stands.
#include "platform/animation/transform_track.hpp"

#include "animation_fixture.hpp"

namespace sd::test {
namespace {

// Holds the camera that dolly() creates. The pointer is null until then, so dolly() has to run
// before at() or any other use of camera.
class TransformTrackTest : public AnimationTest {
 protected:
  void SetUp() override {
    addController("dolly",
                  R"({"figure": false, "layers": [{"name": "Base", "states": [{"name": "Move"}]}]})");
  }
  // A camera turned to face +X at (10, 2, 0) that dollies 4 m forward and 2 m up over 2 s,
  // turning 90 degrees further, then holds.
  TransformTrack& dolly(bool animatorOn) {
    Animator& a = animator("dolly", "Camera");
    a.setEnabled(animatorOn);
    camera = &a.gameObject();
    camera->transform().setPositionAndRotation({10, 2, 0}, Quat::euler(0, 90, 0));
    auto& track = camera->addComponent<TransformTrack>();
    // Keys are offsets from the object's starting pose, along its own axes. Facing +X, 4 forward
    // and 2 up lead from (10, 2, 0) to (14, 4, 0), and the 90 degree turn adds to the 90 it starts
    // with, giving 180.
    TransformKey from, to;
    to.t = 2;
    to.position = {0, 2, 4};
    to.rotation = {0, 90, 0};
    track.keys = {from, to};
    return track;
  }
  Vec3 at() const { return camera->transform().position(); }
  GameObject* camera = nullptr;
};

TEST_F(TransformTrackTest, FollowsTheKeysAlongItsOwnAxesThenHolds) {
  dolly(true);
  frames(8);  // one second: halfway
  EXPECT_LT(distance(at(), Vec3(12, 3, 0)), 0.3f) << "forward is +X for this camera";
  // Brings the total to 2.5 s, half a second beyond the last key at 2 s.
  frames(12);
  EXPECT_LT(distance(at(), Vec3(14, 4, 0)), 1e-4f);
  EXPECT_LT(angleBetween(camera->transform().rotation(), Quat::euler(0, 180, 0)), 0.01f);
  frames(8);
  EXPECT_LT(distance(at(), Vec3(14, 4, 0)), 1e-4f) << "past the last key it holds";
}

// The pose that the keys build on is the one the object has when its animator comes on, not the
// one it had when the track was added.
TEST_F(TransformTrackTest, HoldsWhileTheAnimatorIsOffAndStartsFromWhereTheObjectIsWhenItComesOn) {
  dolly(false);
  frames(8);
  EXPECT_EQ(at(), Vec3(10, 2, 0));
  camera->transform().setPositionAndRotation({0, 1, 0}, Quat::identity());  // placed by the story
  camera->getComponent<Animator>()->setEnabled(true);
  // Two seconds reach the last key: (0, 1, 0) plus the offset (0, 2, 4) is (0, 3, 4), with no turn
  // to apply.
  frames(16);
  EXPECT_LT(distance(at(), Vec3(0, 3, 4)), 1e-4f);
  camera->getComponent<Animator>()->setEnabled(false);
  camera->transform().setPosition({5, 5, 5});
  frames(4);
  EXPECT_EQ(at(), Vec3(5, 5, 5)) << "an animator switched off leaves the object where it is put";
}

// At the end the camera stands at (14, 4, 0) and the target at (14, 4, 10), so it must face +Z.
// The key's own turn would have left it at 180 degrees, facing -Z, so the two outcomes can't be
// confused.
TEST_F(TransformTrackTest, WithATargetItKeepsFacingItInsteadOfTurning) {
  TransformTrack& track = dolly(true);
  GameObject& dancer = world.createObject("Dancer");
  dancer.transform().setPosition({14, 4, 10});
  track.lookAt = &dancer;
  frames(16);
  EXPECT_GT(dot(camera->transform().forward(), Vec3(0, 0, 1)), 0.999f);
}

// A door: one track swings it open in "Open", another shuts it in "Closing"; in "Closed" it holds.
TEST_F(TransformTrackTest, ATrackOfOneStatePlaysOnlyInItAndTheObjectHoldsInTheOthers) {
  addController("door", R"({"figure": false, "parameters": [{"name": "open", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Closed"}, {"name": "Open"}, {"name": "Closing"}],
      "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "open", "mode": "if"}]},
                      {"from": "Open", "to": "Closing", "conditions": [{"parameter": "open", "mode": "ifNot"}]},
                      {"from": "Closing", "to": "Closed", "exitTime": 1.0}]}]})");
  Animator& a = animator("door", "Door");
  GameObject& door = a.gameObject();
  // A door that doesn't start at zero shows that the swing is relative; yaw() below measures the
  // unsigned angle from this pose.
  door.transform().setRotation(Quat::euler(0, 30, 0));
  auto swing = [&](const char* state, float from, float to) {
    auto& t = door.addComponent<TransformTrack>();
    t.state = state;
    TransformKey k0, k1;
    k0.rotation = {0, from, 0};
    k1.t = 0.5f;
    k1.rotation = {0, to, 0};
    t.keys = {k0, k1};
  };
  swing("Open", 0, -90);
  // Starts at -90, where the first track ends. Both tracks build on the same closed pose: were
  // these keys added to the open door instead, it would jump to -180 and finish open.
  swing("Closing", -90, 0);
  auto yaw = [&] { return angleBetween(door.transform().rotation(), Quat::euler(0, 30, 0)); };
  frames(8);
  EXPECT_LT(yaw(), 0.01f) << "closed: neither track moves it";
  a.setBool("open", true);
  frames(16);
  EXPECT_NEAR(yaw(), 90, 0.5f) << "open, and held open";
  a.setBool("open", false);
  // The first frame takes the transition and the second plays 0.125 s of the 0.5 s swing, so the
  // door has left 90 but is not yet halfway back.
  frames(2);
  EXPECT_GT(yaw(), 45) << "shutting";
  EXPECT_LT(yaw(), 89.5f) << "shutting";
  frames(14);
  ASSERT_TRUE(a.currentState().isName("Closed"));
  EXPECT_LT(yaw(), 0.5f) << "shut, and it stays there";
  // More frames in Closed show that neither track takes hold of the door again.
  frames(8);
  EXPECT_LT(yaw(), 0.5f);
}

}  // namespace
}  // namespace sd::test
