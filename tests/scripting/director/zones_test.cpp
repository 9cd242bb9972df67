// The trigger zones: what the walking player and the vehicle set off, which zones act once and
// which stay, getting out of the car, and the fog of the lake.
#include "director_fixture.hpp"

namespace sd::test {
namespace {

// Each tag is tried in two separate scenes, first with the vehicle and then with the player, so
// that the second half starts from an untouched index and a fresh zone.
TEST(Zones, WalkOnlyZonesAnswerThePlayerButNotTheVehicle) {
  for (const char* tag : {"success", "pickPoint", "mallOutside", "mallInside"}) {
    SCOPED_TRACE(tag);
    {
      DirectorScene s;
      s.step();
      s.director->EnableVehicle();
      s.vehicle->transform().setPosition({60, 0, 60});
      s.step();
      GameObject& z = s.zone(tag, {60, 1, 60});
      const Handle<GameObject> zone = &z;  // z is freed once it goes
      s.step(2);
      // The index starts at 0 and the zone removes itself when it acts, so an unchanged index and
      // a live handle together show that the vehicle set nothing off.
      EXPECT_EQ(s.director->currentTargetIndex, 0);
      EXPECT_FALSE(s.flagRaised());
      EXPECT_TRUE(zone);
    }
    DirectorScene s;
    s.step();
    GameObject& z = s.zone(tag, {60, 1, 60});
    const Handle<GameObject> zone = &z;  // z is freed once it goes
    GameObject& arrival = s.world.createObject("Arrival");
    // The arrival point is deliberately the fourth child, index 3, because the mall zones take
    // their destination from that place among their children. The first three only fill the places
    // before it.
    for (int i = 0; i < 4; ++i) {
      GameObject& c = i == 3 ? arrival : s.world.createObject("Child");
      c.transform().setParent(&z.transform(), false);
    }
    const Vec3 arrivalAt{70, 1, 90};  // the arrival point goes with its zone
    arrival.transform().setPosition(arrivalAt);
    s.moveTo(*s.player, {60, 1, 60});
    s.step();
    EXPECT_EQ(s.director->currentTargetIndex, 1);
    // The walking arrow has to move on together with the index, here to target 1.
    EXPECT_EQ(s.pointer(s.arrowWalk).target.get(), s.targetObjects[1]);
    EXPECT_FALSE(zone);
    EXPECT_EQ(s.flagRaised(), std::string_view(tag) == "success");
    const bool mall = std::string_view(tag).starts_with("mall");
    // Only the mall zones carry the player off. For the other tags the player stays near {60, 1,
    // 60}, about 31.6 units from the arrival point (10 along x and 30 along z), so the comparison
    // is false.
    EXPECT_EQ(distance(s.player->transform().position(), arrivalAt) < 1e-3f, mall);
  }
}

// Zones that advance the guidance go after one entry; the rest stay and act on every entry.
TEST(Zones, OneShotZonesGoAndStayingZonesActAgain) {
  struct Case {
    const char* tag;
    bool advances, stays;
  };
  // The rows form three groups: the first five move the guidance on and go, the next seven go
  // without moving it, and the last eight stay and leave it alone. No zone both advances and
  // stays, since it would then move the guidance again on every entry.
  const Case cases[] = {{"path", true, false},
                        {"meetWithCamMan", true, false},
                        {"fearGirl", true, false},
                        {"fronCam", true, false},
                        {"talkWithGF", true, false},
                        {"stageEnter", false, false},
                        {"Snap", false, false},
                        {"DetectStuntVehicle", false, false},
                        {"nearOfficeChair", false, false},
                        {"sitAndTalkRestourant", false, false},
                        {"HandShakeLvl9", false, false},
                        {"sayThanks", false, false},
                        {"stuntCutscene", false, true},
                        {"officeDoor", false, true},
                        {"restaurantDoor", false, true},
                        {"shopDoor", false, true},
                        {"GarageGate", false, true},
                        {"schoolDoor", false, true},
                        {"schoolInnerDoor", false, true},
                        {"buyCar", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    DirectorScene s;
    s.step();
    GameObject& z = s.zone(c.tag, {60, 1, 60});
    const Handle<GameObject> zone = &z;  // z is freed once it goes
    s.moveTo(*s.player, {60, 1, 60});
    s.step();
    EXPECT_EQ(s.director->currentTargetIndex, c.advances ? 1 : 0);
    EXPECT_EQ(!zone, !c.stays);
    if (!c.stays) continue;
    // The player has to leave first; coming back is what makes a new entry.
    s.moveTo(*s.player, {0, 1, 0});
    s.moveTo(*s.player, {60, 1, 60});
    s.step();
    EXPECT_TRUE(zone) << "still there after a second entry";
  }
}

// Quest 7 is level 8, so the zone must light that level's first camera point.
TEST(Zones, StaysForTheStuntCameraStartsItAgainOnEveryEntry) {
  DirectorScene s(7);
  GameObject& cam = s.world.createObject("CamAngle1Lvl8");
  cam.setActive(false);
  s.director->camAnglePoint1lvl8 = &cam;
  s.step();
  s.zone("stuntCutscene", {60, 1, 60});
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    s.moveTo(*s.player, {60, 1, 60});
    // Checked with no extra step, because moveTo already lets the zone see the entry.
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 0.4f) << "slow motion";
    EXPECT_TRUE(cam.activeSelf());
    s.moveTo(*s.player, {0, 1, 0});
    // Steps count real frames whatever the time scale: 630 are 10.5 seconds, against the 600 that
    // the slow motion lasts. The first run must be over before the second entry, or that entry
    // would be checked against leftovers.
    s.step(630);  // past the 10 real seconds of slow motion
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 1);
    EXPECT_FALSE(cam.activeSelf());
  }
}

// Only the mark is checked here; no conversation is played, so the level does not have to end.
TEST(Zones, SayThanksMarksTheLevelToFinishWithTheConversation) {
  DirectorScene s(4);
  s.step();
  s.zone("sayThanks", {60, 1, 60});
  s.moveTo(*s.player, {60, 1, 60});
  EXPECT_TRUE(s.director->finishLevel);
}

TEST(Zones, BuyButtonShowsInsideTheBuyZoneOnly) {
  DirectorScene s;
  GameObject& buy = s.world.createObject("BuyButton");
  buy.addComponent<RectTransform>();
  s.director->buy_button = &buy.addComponent<Button>();
  // Starts hidden, so that being visible can only come from entering the zone.
  buy.setActive(false);
  s.step();
  s.zone("buyCar", {60, 1, 60});
  s.moveTo(*s.player, {60, 1, 60});
  EXPECT_TRUE(buy.activeSelf());
  s.moveTo(*s.player, {0, 1, 0});
  // Leaving is checked one step later than entering, which gives the zone a frame to notice that
  // the player is gone.
  s.step();
  EXPECT_FALSE(buy.activeSelf());
}

TEST(Zones, FogIsOnWhileThePlayerIsInTheLake) {
  DirectorScene s;
  auto& settings = *s.world.system<RenderSettings>();
  s.step();
  // The object carries no tag of its own, so the lake is recognised by its name.
  s.zone("Untagged", {60, 1, 60}, "lake");
  s.moveTo(*s.player, {60, 1, 60});
  EXPECT_TRUE(settings.fog);
  // A move of one unit stays within the zone and must not count as leaving.
  s.moveTo(*s.player, {61, 1, 60});
  EXPECT_TRUE(settings.fog) << "still inside";
  s.moveTo(*s.player, {0, 1, 0});
  s.step();
  EXPECT_FALSE(settings.fog);
}

// Getting into the car hides the level's walking companion; other levels have none.
TEST(Zones, SitInCarDrivesAndHidesTheCompanionOfLevelsFourSixSevenAndTen) {
  // The loop runs over quest numbers, which are one less than the level numbers in the test's
  // name. All ten are tried, to show that the other six levels hide nobody.
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE(level);
    DirectorScene s(level);
    GameObject* companions[] = {
        &s.world.createObject("CameraManLvl4"), &s.world.createObject("CameraManLvl6"),
        &s.world.createObject("GirlfriendLvl7"), &s.world.createObject("CameraManLvl10")};
    s.director->cameraManWalkinglvl4 = companions[0];
    s.director->cameraManFollowing = companions[1];
    s.director->followingGflvl7 = companions[2];
    s.director->cameraManFollowingLvl10 = companions[3];
    s.step();
    GameObject& z = s.zone("sitInCar", {60, 1, 60});
    const Handle<GameObject> zone = &z;  // z is freed once it goes
    s.moveTo(*s.player, {60, 1, 60});
    EXPECT_TRUE(s.driving());
    EXPECT_FALSE(zone);
    EXPECT_EQ(s.director->currentTargetIndex, 1);
    // Turns the quest number into an index into companions: quest 6, which is level 7, gives 2,
    // the girlfriend. For levels without a companion the result is -1, which equals no index, so
    // all four must stay visible.
    const int hidden = level == 3 ? 0 : level == 5 ? 1 : level == 6 ? 2 : level == 9 ? 3 : -1;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(companions[i]->activeSelf(), i != hidden) << "companion " << i;
  }
}

// Quest 5 is level 6, whose camera man has to come back when the player gets out.
TEST(Zones, GettingOutFreezesTheCarForThreeSecondsThenPutsThePlayerBeside) {
  DirectorScene s(5);
  GameObject& cameraMan = s.world.createObject("CameraManLvl6");
  s.director->cameraManFollowing = &cameraMan;
  s.step(30);
  s.director->EnableVehicle();
  // EnableVehicle is called directly and not through the sitInCar zone that hides the companion,
  // so the test hides him itself; otherwise his return could not be seen.
  cameraMan.setActive(false);
  // Two seconds of throttle get the car moving, so the freeze has real motion to stop.
  s.car->throttleInput = 1;
  s.seconds(2);
  s.car->throttleInput = 0;
  const Vec3 at = s.vehicle->transform().position();
  // The zone is created right where the car is, so the car is inside it without having to be
  // steered there.
  s.zone("sitOutCar", at + Vec3{0, 1, 0});
  s.step(2);
  EXPECT_FALSE(s.driving()) << "the walking controls are back at once";
  EXPECT_TRUE(s.joystick->activeSelf());
  EXPECT_FALSE(s.player->activeSelf()) << "the player is not out yet";
  EXPECT_FALSE(s.car->engineRunning);
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::FreezePosition);
  EXPECT_EQ(s.carCamera->mode, CarCameraMode::TopDown);
  const Vec3 frozen = s.vehicle->transform().position();
  s.seconds(2.5f);
  EXPECT_LT(distance(s.vehicle->transform().position(), frozen), 0.05f);
  // Together with the two steps and the 2.5 s this makes about 3.13 s, just past the three seconds
  // of the freeze.
  s.seconds(0.6f);
  EXPECT_TRUE(s.player->activeSelf());
  EXPECT_LT(distance(s.player->transform().position(), s.exitPoint->transform().position()), 0.1f)
      << "beside the car (which settles a little once free)";
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::None);
  EXPECT_TRUE(s.car->engineRunning);
  EXPECT_EQ(s.carCamera->mode, CarCameraMode::ThirdPerson);
  EXPECT_TRUE(cameraMan.activeSelf()) << "level 6's camera man is back";
  // The three looks at the camera man fall about 0.1, 0.5 and 0.6 s after the player is out and
  // must find him on, off and on. Longer or shorter waits here could miss the short gap.
  s.seconds(0.42f);
  EXPECT_FALSE(cameraMan.activeSelf()) << "and blinks once";
  s.seconds(0.1f);
  EXPECT_TRUE(cameraMan.activeSelf());
}

TEST(ArrowZones, ArrowDisableZoneHidesForThePlayerAndTheCarNamedPlayerVehicle) {
  struct Case {
    const char* name;
    const char* tag;
    bool hides;
  };
  // Each row separates name from tag: the car has no useful tag and is matched by its name alone,
  // while the traffic car matches by neither and must leave the arrow on.
  for (const Case c : {Case{"Player", "Player", true}, Case{"PlayerVehicle", "Untagged", true},
                       Case{"TrafficCar", "TrafficCar", false}}) {
    SCOPED_TRACE(c.name);
    DirectorScene s;
    GameObject& mover = s.world.createObject(c.name);
    mover.tag = c.tag;
    mover.addComponent<SphereCollider>().radius = 0.5f;
    // Begins well away from the zone, so that the later move is a real entry.
    mover.transform().setPosition({-50, 1, -50});
    GameObject& shown = s.world.createObject("ArrowModel");
    GameObject& z = s.zone("Untagged", {-80, 1, -80}, "ArrowOff");
    z.addComponent<directionarrowdisable>().arrow_ = &shown;
    s.step();
    s.moveTo(mover, {-80, 1, -80});
    EXPECT_EQ(shown.activeSelf(), !c.hides);
  }
}

// Both zones act on the same model, one switching it on and the other off. The vehicle goes first
// while the model is still off, so any answer to it would show at once.
TEST(ArrowZones, ShowAndHideZonesAnswerThePlayerTagOnly) {
  DirectorScene s;
  GameObject& model = s.world.createObject("ArrowModel");
  model.setActive(false);
  s.zone("Untagged", {-60, 1, 0}, "ArrowOn").addComponent<directionarrow>().arrow_ = &model;
  // Despite its name this component only switches the model off; the object must survive, as the
  // last check still reads it.
  s.zone("Untagged", {-60, 1, 40}, "ArrowGone").addComponent<destroyarrow>().Arrow = &model;
  s.step();
  s.moveTo(*s.vehicle, {-60, 0, 0});
  EXPECT_FALSE(model.activeSelf()) << "the vehicle is not tagged Player";
  s.moveTo(*s.player, {-60, 1, 0});
  EXPECT_TRUE(model.activeSelf());
  s.moveTo(*s.player, {-60, 1, 40});
  EXPECT_FALSE(model.activeSelf());
}

}  // namespace
}  // namespace sd::test
