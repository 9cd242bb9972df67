// The stunt drive (its slow-motion cameras and its finish) and the office visit, on the small
// director scene stepped at 60 frames a second.
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "upload_scene.hpp"

namespace sd::test {
namespace {

// The stunt cameras of both stunt levels.
struct StuntScene : DirectorScene {
  // Quest numbers count from 0, so 2 is level 3 and 7 is level 8. The points are wired before the
  // closing step, so the director has run a frame with them in place when a test calls it.
  explicit StuntScene(int quest) : DirectorScene(quest) {
    for (const char* name : {"CamAngle1", "CamAngle2", "CamAngle1Lvl8", "CamAngle2Lvl8"}) {
      GameObject& c = world.createObject(name);
      c.setActive(false);
      // The order is a contract: shown() reports in it and the Shown rows of the tests are written
      // in it, with level 3's two points at 0 and 1 and level 8's at 2 and 3.
      cams.push_back(&c);
    }
    director->camAnglePoint1 = cams[0];
    director->camAnglePoint2 = cams[1];
    director->camAnglePoint1lvl8 = cams[2];
    director->camAnglePoint2lvl8 = cams[3];
    step();
  }
  // Which of the four camera points are switched on.
  std::vector<bool> shown() const {
    std::vector<bool> on;
    for (GameObject* c : cams) on.push_back(c->activeSelf());
    return on;
  }
  float timeScale() const { return world.time().timeScale; }
  // Real seconds at 60 frames a second, whatever the time scale.
  void realSeconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }

  std::vector<GameObject*> cams;
};

using Shown = std::vector<bool>;

// The cut scene waits in game time while the test counts real frames. Each shot lasts 2 game
// seconds, which at a scale of 0.4 is 2 / 0.4 = 5 real seconds or 300 frames. Every change is
// bracketed by a look just before it and one just after.
TEST(Stunt, SlowMotionForTenRealSecondsWithTheLevelsTwoCameras) {
  struct Case {
    int quest;
    Shown first, second;
  };
  // The last two rows are levels without stunt cameras: slow motion must still run its full ten
  // seconds there while all four points stay off.
  const Case cases[] = {
      {2, {true, false, false, false}, {false, true, false, false}},    // level 3
      {7, {false, false, true, false}, {false, false, false, true}},    // level 8
      {0, {false, false, false, false}, {false, false, false, false}},  // elsewhere: no camera switch
      {4, {false, false, false, false}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    StuntScene s(c.quest);
    s.director->EnableVehicle();
    s.director->StuntCutScene();
    EXPECT_FLOAT_EQ(s.timeScale(), 0.4f);
    EXPECT_FALSE(s.car->engineRunning);
    EXPECT_EQ(s.shown(), c.first);
    // 298 frames are 298 / 60 * 0.4 = 1.99 game seconds, just short of the switch. The next three
    // frames make 301, or 2.007 game seconds, just past it.
    s.realSeconds(5.0f - 2 * kDt);
    EXPECT_EQ(s.shown(), c.first) << "2 seconds of game time are 5 real seconds";
    s.realSeconds(2 * kDt + kDt);
    EXPECT_EQ(s.shown(), c.second);
    // Brings the total to 598 frames, two short of the 600 on which the second shot ends, so slow
    // motion must still be on. The three after it reach 601.
    s.realSeconds(5.0f - 3 * kDt);
    EXPECT_FLOAT_EQ(s.timeScale(), 0.4f);
    s.realSeconds(2 * kDt + kDt);
    // The round brackets pick the constructor that takes a count and a value, giving four times
    // false; braces would be read as a list of elements.
    EXPECT_EQ(s.shown(), Shown(4, false));
    EXPECT_FLOAT_EQ(s.timeScale(), 1);
    EXPECT_FALSE(s.car->engineRunning) << "the car rolls on without drive";
  }
}

// Shows that the shots wait on game time and that 0.4 is set only at the start. If a later step
// set the scale again, the resumed jump would fall back into slow motion.
TEST(Stunt, PausedAndResumedJumpRunsItsRestAtNormalSpeed) {
  StuntScene s(2);
  s.director->StuntCutScene();
  s.realSeconds(2.5f);  // one second of game time into the first shot
  // The pause menu holds the world at 0 and resuming gives it back at 1.
  s.world.time().timeScale = 0;
  // 180 frames pass at scale 0, so no game time is added and the first shot keeps the one second
  // it has left.
  s.realSeconds(3);
  EXPECT_EQ(s.shown(), (Shown{true, false, false, false}));
  s.world.time().timeScale = 1;
  // The remaining game second now takes 60 frames instead of 150. The look comes after 58 of them,
  // and three more carry it past the switch.
  s.realSeconds(1.0f - 2 * kDt);
  EXPECT_EQ(s.shown(), (Shown{true, false, false, false}));
  s.realSeconds(3 * kDt);
  EXPECT_EQ(s.shown(), (Shown{false, true, false, false}));
  EXPECT_FLOAT_EQ(s.timeScale(), 1);
  // The second shot also runs at full speed, 2 seconds or 120 frames instead of 300. Counted from
  // the resume, this stops at frame 178 and the next three frames pass its end at 180.
  s.realSeconds(2.0f - 3 * kDt);
  EXPECT_TRUE(s.cams[1]->activeSelf());
  s.realSeconds(3 * kDt);
  EXPECT_EQ(s.shown(), Shown(4, false));
  EXPECT_FLOAT_EQ(s.timeScale(), 1);
}

// Three waits run one after the other: 5 s to the freeze, 4.5 s more until the player is out, 2 s
// more until the win. Each is checked two frames early and again on its last frame, so a change to
// one wait shifts all the later checks.
TEST(Stunt, FinishStopsTheCarPutsThePlayerOutAndWinsAfterElevenAndAHalfSeconds) {
  StuntScene s(2);
  s.director->EnableVehicle();
  s.director->DetectStuntVehicle();
  EXPECT_FALSE(s.car->engineRunning);
  s.seconds(5.0f - 2 * kDt);
  // The engine is already off but the body is still free, so the car coasts until the freeze.
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::None);
  s.step(2);
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::FreezePosition) << "stopped after 5 s";
  EXPECT_TRUE(s.driving());
  s.seconds(4.5f - 2 * kDt);
  EXPECT_FALSE(s.player->activeSelf());
  s.step(2);
  EXPECT_TRUE(s.player->activeSelf()) << "out of the car after 9.5 s";
  EXPECT_FALSE(s.driving());
  // The tight tolerance works because the car is still frozen, so an exit point beside it does not
  // drift between the placing and this check.
  EXPECT_LT(distance(s.player->transform().position(), s.exitPoint->transform().position()), 1e-3f);
  s.seconds(2.0f - 2 * kDt);
  EXPECT_FALSE(s.flagRaised());
  s.step(2);
  EXPECT_TRUE(s.flagRaised()) << "won 11.5 s after the landing";
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::FreezePosition) << "the car stays frozen";
}

// The office sets of levels 4 and 10 and the upload panel they end on.
struct OfficeScene : UploadScene {
  // The walking figures start on and everything else off. A level's own set must therefore change
  // in the tests, while the other level's set shows any wrong switch by leaving its starting
  // state.
  explicit OfficeScene(int quest) : UploadScene(quest) {
    GameObject& cut = world.createObject("CutSceneCam");
    cut.setActive(false);
    cutSceneCam = &cut;
    // The camera is handed over through the quest object and not through a field of the director;
    // cutSceneCam is only the test's own way to look at it.
    quest_->CutSceneCam = &cut;
    auto set = [this](const char* name, bool active) {
      GameObject& o = world.createObject(name);
      o.setActive(active);
      return &o;
    };
    walking4 = set("CameraManWalking4", true);
    // Index 0 is the player's double and index 1 the camera man's; the wiring below relies on that
    // order.
    seated4 = {set("PlayerSitting4", false), set("CameraManSitting4", false)};
    cut4 = set("OfficeCutscene4", false);
    following10 = set("CameraManFollowing10", true);
    seated10 = {set("PlayerSitting10", false), set("CameraManSitting10", false)};
    cut10 = set("OfficeCutscene10", false);
    director->cameraManWalkinglvl4 = walking4;
    director->playerSitInOffice = seated4[0];
    director->cameraManSitting = seated4[1];
    director->officeCutsceneParent = cut4;
    director->cameraManFollowingLvl10 = following10;
    director->playerSitInOfficeLvl10 = seated10[0];
    director->cameraManSittingLvl10 = seated10[1];
    director->officeCutsceneParentLvl10 = cut10;
    // Starts hidden, so that its appearance after the cut scene can be seen.
    panel->setActive(false);
  }
  GameObject *cutSceneCam, *walking4, *cut4, *following10, *cut10;
  std::vector<GameObject*> seated4, seated10;
};

// One method serves every level and picks the set by the quest number, whatever its name says.
// Quest 3 swaps only the level 4 figures and quest 9 only those of level 10. Quest 5 swaps none,
// yet still gets the camera, the wait and the panel.
TEST(Office, SeatedCutSceneOfTheLevelForSevenSecondsThenTheUploadPanel) {
  struct Case {
    int quest;
    bool level4, level10;
  };
  for (const Case c : {Case{3, true, false}, Case{9, false, true}, Case{5, false, false}}) {
    SCOPED_TRACE(c.quest);
    OfficeScene s(c.quest);
    s.director->OfficeCutsceneLvl4();
    EXPECT_FALSE(s.player->activeSelf());
    EXPECT_EQ(s.walking4->activeSelf(), !c.level4);
    EXPECT_EQ(s.following10->activeSelf(), !c.level10);
    for (GameObject* o : s.seated4) EXPECT_EQ(o->activeSelf(), c.level4);
    for (GameObject* o : s.seated10) EXPECT_EQ(o->activeSelf(), c.level10);
    EXPECT_EQ(s.cut4->activeSelf(), c.level4);
    EXPECT_EQ(s.cut10->activeSelf(), c.level10);
    EXPECT_TRUE(s.cutSceneCam->activeSelf());
    EXPECT_FALSE(s.hud->gameObject().activeSelf());
    EXPECT_FALSE(s.joystick->activeSelf());
    // 418 of the 420 frames of the cut scene; the two steps below complete it.
    s.seconds(7.0f - 2 * kDt);
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.cutSceneCam->activeSelf());
    s.step(2);
    EXPECT_FALSE(s.cutSceneCam->activeSelf());
    EXPECT_FALSE(s.cut4->activeSelf());
    EXPECT_FALSE(s.cut10->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf()) << "every level ends on the upload panel";
    EXPECT_FALSE(s.player->activeSelf()) << "the player stays hidden";
    for (GameObject* o : s.seated4) EXPECT_EQ(o->activeSelf(), c.level4) << "the doubles stay seated";
    for (GameObject* o : s.seated10) EXPECT_EQ(o->activeSelf(), c.level10);
    EXPECT_FALSE(s.flagRaised()) << "the level ends from the upload panel";
  }
}

// Plays the whole chain from the chair to the raised flag, with each wait slightly longer than its
// stage needs.
TEST(Office, UploadAfterTheCutSceneEndsTheLevel) {
  OfficeScene s(9);
  s.director->OfficeCutsceneLvl4();
  s.seconds(7.1f);
  // The rest presses a button on this panel, so the test stops here if the panel did not open.
  ASSERT_TRUE(s.panel->activeSelf());
  s.director->StartUpload_BtnClick();
  // The bar gains 0.5 a frame and needs 200 frames to reach 100; the full bar is noticed one frame
  // later, hence 201.
  s.step(201);
  EXPECT_TRUE(s.director->increaseSocialMedia);
  s.seconds(4.1f);
  EXPECT_TRUE(s.flagRaised());
  EXPECT_FALSE(s.panel->activeSelf());
}

TEST(Office, DoorZoneStaysAndOpensTheDoorOnEveryEntry) {
  DirectorScene s(3);
  s.world.addSystem<AnimationSystem>(s.world);
  // The document has to be in the content library before setController asks for it by name. It has
  // no transitions, so the state changes only when something plays one, and the door does not fall
  // shut by itself.
  s.world.content().addDocument("animators/office_door.json", Json::parse(R"({
    "clips": [{"name": "Swing", "length": 1.0}],
    "layers": [{"name": "Base", "defaultState": "Closed",
                "states": [{"name": "Closed"}, {"name": "officeDoorAnim", "clip": "Swing"}]}]})"));
  GameObject& door = s.world.createObject("OfficeDoor");
  auto& anim = door.addComponent<Animator>();
  anim.setController("office_door");
  s.director->officeDoor = &door;
  s.step();
  s.zone("officeDoor", {60, 1, 60});
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    // Guards the second round: with the door still in its open state, the check after the entry
    // would pass even if the zone did nothing.
    ASSERT_EQ(anim.currentState().name, "Closed");
    s.moveTo(*s.player, {60, 1, 60});
    s.step();
    EXPECT_EQ(anim.currentState().name, "officeDoorAnim");
    s.moveTo(*s.player, {0, 1, 0});
    // Closes the door by hand, since nothing in the controller leads back from the open state.
    anim.play("Closed");
    s.step();
  }
}

}  // namespace
}  // namespace sd::test
