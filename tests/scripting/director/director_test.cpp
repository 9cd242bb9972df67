// The scene director: guidance, the walking and driving switch, and its small operations.
#include "director_fixture.hpp"

namespace sd::test {
namespace {

// The first step lets the director set up guidance. It finds the two arrows, gives both the same
// target, activates that target and moves the main vehicle to the start marker of its level.
TEST(Guidance, StartPointsBothArrowsAtTheFirstTargetAndShowsIt) {
  DirectorScene s;
  s.step();
  EXPECT_TRUE(s.targetObjects[0]->activeSelf());
  EXPECT_FALSE(s.targetObjects[1]->activeSelf()) << "later targets wait for their turn";
  EXPECT_EQ(s.pointer(s.arrowWalk).target.get(), s.targetObjects[0]);
  EXPECT_EQ(s.pointer(s.arrowDrive).target.get(), s.targetObjects[0]);
  EXPECT_EQ(s.director->arrow.get(), s.arrowWalk);
  EXPECT_EQ(s.director->arrowCar.get(), s.arrowDrive);
  // Height is left out of the comparison because the vehicle has a physics body, which may move it
  // vertically during the step.
  const Vec3 at = s.vehicle->transform().position(), start = s.vehicleStart->transform().position();
  EXPECT_FLOAT_EQ(at.x, start.x) << "the main vehicle stands at its level's start";
  EXPECT_FLOAT_EQ(at.z, start.z);
}

TEST(Guidance, LevelWithoutTargetsActivatesNothingAndArrowsStayEmpty) {
  DirectorScene s(4, 0);
  s.step(10);
  EXPECT_FALSE(s.pointer(s.arrowWalk).target);
  EXPECT_FALSE(s.pointer(s.arrowDrive).target);
  // Without a target an arrow has nothing to turn towards, so its rotation must stay exactly the
  // same over further frames.
  const Quat before = s.arrowWalk->transform().rotation();
  s.step(10);
  EXPECT_EQ(s.arrowWalk->transform().rotation(), before);
}

TEST(Guidance, IndexOnePastTheEndChangesNothing) {
  DirectorScene s;
  s.step();
  // With three targets the valid indexes are 0 to 2. Index 3 equals the list's size and -1 lies
  // below it, and both are ignored. Clamping -1 to 0 would have sent the arrow back to the first
  // target.
  s.director->SetArrowTarget(2);
  s.step();
  s.director->SetArrowTarget(3);
  s.director->SetArrowTarget(-1);
  s.step();
  EXPECT_EQ(s.pointer(s.arrowWalk).target.get(), s.targetObjects[2]) << "still on the last target";
}

TEST(Guidance, DestroyedTargetIsReplacedByTheDirectorsCurrentOne) {
  DirectorScene s;
  s.step();
  // The director's index moves on before the target is destroyed. An arrow that loses its target
  // asks for the one at this index, and the request also activates that target.
  s.director->currentTargetIndex = 1;
  s.world.destroy(*s.targetObjects[0]);
  s.step(2);
  EXPECT_EQ(s.pointer(s.arrowWalk).target.get(), s.targetObjects[1]) << "the arrow asked for target 1";
  EXPECT_TRUE(s.targetObjects[1]->activeSelf());

  // Past the end of the list the arrow keeps its last orientation.
  s.step();
  const Quat facing = s.arrowWalk->transform().rotation();
  // Index 3 is past the end of the three targets, so the request yields nothing. The orientation
  // was recorded while target 1 still existed, and it must survive the loss unchanged.
  s.director->currentTargetIndex = 3;
  s.world.destroy(*s.targetObjects[1]);
  s.step(5);
  EXPECT_FALSE(s.pointer(s.arrowWalk).target);
  EXPECT_EQ(s.arrowWalk->transform().rotation(), facing);
}

TEST(Guidance, ArrowTurnsTowardsItsTarget) {
  DirectorScene s;
  s.step(2);
  const Vec3 towards =
      (s.targetObjects[0]->transform().position() - s.arrowWalk->transform().position()).normalized();
  // A dot product above 0.999 means that the arrow points within about 2.6 degrees of its target.
  EXPECT_GT(dot(s.arrowWalk->transform().forward(), towards), 0.999f);
}

TEST(Outcome, SuccessHidesBothArrowModelsAndRaisesTheFlag) {
  DirectorScene s;
  s.step();
  // The driving arrow's model starts hidden. Showing it first makes the later check prove that
  // SuccessLevel hid it.
  s.model(s.arrowDrive)->setActive(true);
  s.director->SuccessLevel();
  EXPECT_TRUE(s.flagRaised());
  EXPECT_FALSE(s.model(s.arrowWalk)->activeSelf());
  EXPECT_FALSE(s.model(s.arrowDrive)->activeSelf());
}

TEST(Outcome, SuccessWithoutArrowsOnlyRaisesTheFlag) {
  // The last argument leaves both tagged arrows out of the scene, so the director has no arrow to
  // hide and must still raise the flag.
  DirectorScene s(0, 3, false);
  s.step();
  s.director->SuccessLevel();
  EXPECT_TRUE(s.flagRaised());
}

// The state the walking and driving modes are told apart by.
struct Mode {
  // modeOf fills these fields by position, and the expected values in the test are written in the
  // same order, so a reordering has to be made in all of these places. The first field is the
  // run-wide driving flag; the others are read from the scene's objects.
  bool car, player, playerCamera, vehicleCamera, joystick, vehicleParent, controls, walkArrow, carArrow;
  bool operator==(const Mode&) const = default;
};
Mode modeOf(DirectorScene& s) {
  return {s.driving(),
          s.player->activeSelf(),
          s.playerCamera->activeSelf(),
          s.vehicleCamera->activeSelf(),
          s.joystick->activeSelf(),
          s.vehicleParent->activeSelf(),
          s.carControls->enabled(),
          s.model(s.arrowWalk)->activeSelf(),
          s.model(s.arrowDrive)->activeSelf()};
}

TEST(WalkingAndDriving, EnteringSwitchesEverythingAndTwiceIsLikeOnce) {
  DirectorScene s;
  s.step();
  const Mode walking = modeOf(s);
  EXPECT_EQ(walking, (Mode{false, true, true, false, true, false, false, true, false}));
  s.stick->touchId = 3;
  // No frame is stepped between the switches and the snapshots, so each switch has to be complete
  // when its call returns.
  s.director->EnableVehicle();
  const Mode once = modeOf(s);
  EXPECT_EQ(once, (Mode{true, false, false, true, false, true, true, false, true}));
  EXPECT_EQ(s.stick->touchId, -1) << "a held finger is dropped";
  // Entering sets states and does not toggle them. A toggle would put the player back on foot at
  // this second call.
  s.director->EnableVehicle();
  EXPECT_EQ(modeOf(s), once);
  s.director->EnablePlayer();
  Mode back = walking;
  back.vehicleParent = true;  // the vehicle stays where it was left
  EXPECT_EQ(modeOf(s), back);
  EXPECT_TRUE(s.walkControls->activeSelf());
}

TEST(WalkingAndDriving, LeavingPutsThePlayerAtTheExitPointWithItsRotation) {
  DirectorScene s;
  s.step();
  const Quat rotation = s.player->transform().rotation();
  s.director->EnableVehicle();
  // The exit point is a child of the vehicle, so driving for two seconds carries it along. The
  // player must appear where it is now, not where it was when the vehicle was entered.
  s.car->throttleInput = 1;
  s.seconds(2);
  s.car->throttleInput = 0;
  s.director->EnablePlayer();
  const Vec3 exit = s.exitPoint->transform().position();
  EXPECT_LT(distance(s.player->transform().position(), exit), 1e-4f);
  // The exit point sits about 1.81 m from the vehicle's origin (1.8 m to the side and 0.2 m up). A
  // distance above 2 m from the start marker therefore cannot come from that offset alone.
  EXPECT_GT(distance(exit, s.vehicleStart->transform().position()), 2.0f) << "the car had moved";
  EXPECT_EQ(s.player->transform().rotation(), rotation);
}

// StopCar replaces the constraints and MoveCar clears them; neither remembers what was set before.
// A body that began with FreezeRotation has only FreezePosition after StopCar and None after
// MoveCar, so its rotation is no longer frozen.
TEST(WalkingAndDriving, StopCarThenMoveCarClearsEveryConstraint) {
  for (const RigidbodyConstraints before :
       {RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezeAll,
        RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX}) {
    SCOPED_TRACE(static_cast<int>(before));
    DirectorScene s;
    s.body->constraints = before;
    s.step();
    s.director->StopCar();
    EXPECT_EQ(s.body->constraints, RigidbodyConstraints::FreezePosition);
    s.director->MoveCar();
    EXPECT_EQ(s.body->constraints, RigidbodyConstraints::None);
  }
}

TEST(WalkingAndDriving, StoppedCarStandsWithItsEngineRunning) {
  DirectorScene s;
  // Half a second of frames lets the car settle on the ground first, so that settling is not
  // counted as movement.
  s.step(30);
  s.director->EnableVehicle();
  s.car->throttleInput = 1;
  s.director->StopCar();
  const Vec3 at = s.vehicle->transform().position();
  s.seconds(2);
  EXPECT_LT(distance(s.vehicle->transform().position(), at), 0.05f);
  // The throttle has been at 1 the whole time. Releasing the body is all it takes for the car to
  // drive off, which shows that StopCar held the body and left the input alone.
  s.director->MoveCar();
  s.seconds(2);
  EXPECT_GT(distance(s.vehicle->transform().position(), at), 3.0f);
}

TEST(SmallOperations, ChangeVehiclePositionTakesTheMarkersLocalRotation) {
  DirectorScene s;
  GameObject& parent = s.world.createObject("Street");
  // The parent's 90 degrees and the marker's own 45 add up to a world yaw of 135. The vehicle must
  // get 45, the local value, although its position is the marker's world position.
  parent.transform().setRotation(Quat::euler(0, 90, 0));
  GameObject& marker = s.world.createObject("Marker");
  marker.transform().setParent(&parent.transform(), false);
  marker.transform().setLocalPosition({3, 0, 0});
  marker.transform().setLocalRotation(Quat::euler(0, 45, 0));
  s.director->ChangeVehiclePosition(&marker);
  EXPECT_LT(distance(s.vehicle->transform().position(), marker.transform().position()), 1e-4f);
  EXPECT_LT(angleBetween(s.vehicle->transform().rotation(), Quat::euler(0, 45, 0)), 0.01f);
}

TEST(SmallOperations, TigerGrowsAFifthOfAUnitAndMoreOnEachCall) {
  DirectorScene s;
  s.player->transform().setLocalScale({1, 2, 1});
  for (int i = 0; i < 3; ++i) s.director->ChangeTigerSize();
  // The growth is added equally to each axis. After three calls x has gone from 1 to 1.9 and y
  // from 2 to 2.9; multiplying by a factor would have taken y to 3.8 for the same x.
  const Vec3 scale = s.player->transform().localScale();
  EXPECT_NEAR(scale.x, 1.9f, 1e-5f);
  EXPECT_NEAR(scale.y, 2.9f, 1e-5f);
  EXPECT_NEAR(scale.z, 1.9f, 1e-5f);
}

TEST(SmallOperations, HudAndPanels) {
  DirectorScene s;
  GameObject& panel = s.world.createObject("CameraPanel");
  s.director->panel_camera = &panel;
  s.step();
  // A finger is held on the stick when the panel opens. Hiding the joystick has to let go of it,
  // as entering the vehicle does.
  s.stick->touchId = 2;
  s.director->EnableCameraPanel();
  EXPECT_FALSE(s.hud->gameObject().activeSelf());
  EXPECT_FALSE(s.joystick->activeSelf());
  EXPECT_EQ(s.stick->touchId, -1);
  EXPECT_TRUE(panel.activeSelf());
  s.director->DisableCameraPanel();
  EXPECT_TRUE(s.hud->gameObject().activeSelf());
  EXPECT_TRUE(s.joystick->activeSelf());
  EXPECT_FALSE(panel.activeSelf());
  // FinishToShop raises the same quest flag as SuccessLevel.
  s.director->FinishToShop();
  EXPECT_TRUE(s.flagRaised());
}

TEST(SmallOperations, PictureCameraTakesTheCamPointOrStaysWithoutOne) {
  DirectorScene s;
  GameObject& cam = s.world.createObject("SnapCamera");
  cam.transform().setPosition({1, 2, 3});
  s.director->snapPictureCamera = &cam;
  // No object carries the camPoint tag yet, so the camera keeps its place. The point is created
  // between the two calls, and the second call finds it, so the tag is looked up on each call.
  s.director->AlignPictureCamera();
  EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
  GameObject& point = s.world.createObject("PhotoPoint");
  point.tag = "camPoint";
  point.transform().setPosition({7, 1, 9});
  point.transform().setRotation(Quat::euler(0, 60, 0));
  s.director->AlignPictureCamera();
  EXPECT_EQ(cam.transform().position(), Vec3(7, 1, 9));
  EXPECT_LT(angleBetween(cam.transform().rotation(), Quat::euler(0, 60, 0)), 0.01f);
}

TEST(SmallOperations, DrivingFlagIsRunWideAndFreshInANewWorld) {
  {
    // The inner block destroys the first world while its driving flag is still set. The flag
    // belongs to its world, so the next scene starts on foot without any reset, even before its
    // first step.
    DirectorScene s;
    s.step();
    s.director->EnableVehicle();
    EXPECT_TRUE(s.driving());
  }
  DirectorScene fresh;
  EXPECT_FALSE(fresh.driving());
}

}  // namespace
}  // namespace sd::test
