// The stage show, the camera-man meeting and the photo shoot, entered through their zones and
// stepped frame by frame.
#include "director_fixture.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"

namespace sd::test {
namespace {

// Plays three sequences, the stage show, the meeting with the camera man and the photo shoot, and
// checks who is visible and what the animators are told at each stage. The scene struct registers
// small animator controllers, creates the actors and hands them to the director. Tests mostly
// start by putting a zone and the player in the same place, then step to a point within each phase
// or count frames until the quest's success flag goes up. The player is usually off while a double
// acts, and for the show and the meeting comes back above the double's place, so the positions
// given to the doubles decide the expected ones.
constexpr const char* kDancer = R"({
  "parameters": [{"name": "one", "type": "bool"}, {"name": "two", "type": "bool"},
                 {"name": "three", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
// Like the dancer's controller, it has one idle state and only the flags that the director sets.
// The tests read those flags, so no real clips are needed.
constexpr const char* kShaker = R"({
  "parameters": [{"name": "handshake", "type": "bool"}, {"name": "run", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
// No parameters: for the cameras the tests only look at whether the Animator is enabled.
constexpr const char* kCameraMove = R"({"layers": [{"name": "Base", "states": [{"name": "Move"}]}]})";

// The director's scene with the sets of the stage show and the photo shoot.
struct StageScene : DirectorScene {
  explicit StageScene(int quest = 0, bool camPoint = true) : DirectorScene(quest) {
    // Registered before the actors are made, since they ask for these controllers by name. The
    // part of the file name before .json is the name given to actor().
    world.content().addDocument("animators/test_dancer.json", Json::parse(kDancer));
    world.content().addDocument("animators/test_shaker.json", Json::parse(kShaker));
    world.content().addDocument("animators/test_camera.json", Json::parse(kCameraMove));
    UsefulFunctions& d = *director;

    // The height counts: the player returns 2 m above the double, so 1.2 here becomes 3.2 in the
    // tests.
    dancer = &actor("DancingPlayer", "test_dancer", {60, 1.2f, 100}, 180);
    dancer->setActive(false);
    stageCam = &actor("StageCamera", "test_camera", {70, 5, 80}, -30);
    stageCam->setActive(false);
    explosions = &world.createObject("Explosions");
    explosions->setActive(false);
    guardsFollow = &world.createObject("BodyguardsFollow");
    guardsOnStage = &world.createObject("BodyguardsOnStage");
    guardsOnStage->setActive(false);
    d.dancingPlayer = dancer;
    d.danceFollowCam = stageCam;
    d.explosionPrtcles_parent = explosions;
    d.bodyguardsFollow = guardsFollow;
    d.bodyguardsOnStage = guardsOnStage;

    // Set 1.6 below zero, so the player, put back 1.7 m above it, ends at a height of 0.1.
    handshakeDouble = &actor("HandshakePlayer", "test_shaker", {-180, -1.6f, 190}, 90);
    handshakeDouble->setActive(false);
    cameraMan = &actor("HandshakeCameraMan", "test_shaker", {-178, 0, 190}, -90);
    d.handshakePlayer = handshakeDouble;
    d.handshake_cameraMan = cameraMan;
    d.playerWithcamMan_Convo.convoText = {"Nice to meet you.", "Likewise."};

    snapCameraMan = &world.createObject("CamManSnapPos");
    snapCameraMan->setActive(false);
    posedPlayer = &world.createObject("PlayerWithPos");
    posedPlayer->setActive(false);
    snapSet = &world.createObject("SnapImageParent");
    snapSet->setActive(false);
    pictureCam = &actor("SnapPictureCamera", "test_camera", {-270, 2, 185}, 0);
    // Off from the start, so that the photo test can see the shutter press turn it on. It looks
    // the Animator up through pictureCam, which must be set first.
    pictureAnimator()->setEnabled(false);
    pictureCam->setActive(false);
    cutsceneCam = &world.createObject("CutSceneCam");
    cutsceneCam->setActive(false);
    // The cut-scene camera is held by the quest controller, not by the director.
    quest_->CutSceneCam = cutsceneCam;
    GameObject& panel = world.createObject("PanelCamera");
    RectTransform::of(panel);
    GameObject& shutter = world.createObject("CamButton");
    // The shutter is a child of the panel, so hiding the panel hides the button as well.
    shutter.transform().setParent(&panel.transform(), false);
    RectTransform::of(shutter);
    button = &shutter.addComponent<Button>();
    // The listener keeps a pointer to this scene, so the scene must stay where it was built for as
    // long as the button can be clicked.
    button->onClick.addListener([this] { director->Cam_Btn_Click(); });
    panel.setActive(false);
    photoPanel = &panel;
    d.camManSnapPos = snapCameraMan;
    d.playerWithPos = posedPlayer;
    d.snapImage_Parent = snapSet;
    d.snapPictureCamera = pictureCam;
    d.panel_camera = photoPanel;
    d.camButton = button;
    // Without the tagged object the picture camera has no place to move to; one test asks for
    // exactly that.
    if (camPoint) {
      GameObject& point = world.createObject("PhotoPoint");
      point.tag = "camPoint";
      point.transform().setPosition({-268, 1.8f, 188});
      point.transform().setRotation(Quat::euler(0, -63, 0));
      photoPoint = &point;
    }
  }

  GameObject& actor(const char* name, const char* controller, Vec3 at, float yaw) {
    GameObject& o = world.createObject(name);
    o.transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
    o.addComponent<Animator>().setController(controller);
    return o;
  }
  static Animator* animatorOf(GameObject* o) { return o->getComponent<Animator>(); }
  Animator* pictureAnimator() const { return animatorOf(pictureCam); }
  bool dancing(const char* phase) const { return animatorOf(dancer)->getBool(phase); }
  bool hudShown() const { return hud->gameObject().activeSelf() && joystick->activeSelf(); }
  // Frames until the quest controller's flag is raised, at most `limit`.
  int framesUntilSuccess(int limit) {
    // The flag is read after each step, so 1 means it went up in the first frame. If the limit
    // passes, the result is -1, and callers must rule that out before turning frames into seconds.
    for (int n = 1; n <= limit; ++n) {
      step();
      if (flagRaised()) return n;
    }
    return -1;
  }
  // Creates the zone, puts the player in it and gives the director three frames to react. It
  // returns the frame in which the player was switched off or the photo set switched on, or -1 if
  // neither happened. Other sequences would need their own sign here.
  int enterZone(const char* tag, Vec3 at) {
    zone(tag, at);
    player->transform().setPosition(at);
    for (int n = 1; n <= 3; ++n) {
      step();
      if (!player->activeSelf() || snapSet->activeSelf()) return n;
    }
    return -1;
  }

  // Built before the constructor's body runs, so the system is in place when the first actor gets
  // its Animator.
  AnimationSystem& animation = world.addSystem<AnimationSystem>(world);
  GameObject *dancer, *stageCam, *explosions, *guardsFollow, *guardsOnStage;
  GameObject *handshakeDouble, *cameraMan;
  GameObject *snapCameraMan, *posedPlayer, *snapSet, *pictureCam, *cutsceneCam, *photoPanel;
  GameObject* photoPoint = nullptr;
  Button* button;
};

TEST(StageShow, EighteenSecondsFromTheStageToSuccessThroughFireworksAndThreeDances) {
  StageScene s;
  s.step();
  ASSERT_GT(s.enterZone("stageEnter", {60, 1, 90}), 0);
  EXPECT_FALSE(s.hudShown());
  EXPECT_TRUE(s.dancer->activeSelf()) << "the double takes the player's place";
  EXPECT_TRUE(s.guardsOnStage->activeSelf());
  EXPECT_FALSE(s.guardsFollow->activeSelf());
  EXPECT_TRUE(s.explosions->activeSelf());
  EXPECT_TRUE(s.stageCam->activeSelf());
  EXPECT_FALSE(s.animatorOf(s.stageCam)->enabled()) << "the stage camera holds still through the fireworks";

  // Phase by phase, sampled half a second into each: (seconds since the zone, one, two, three).
  struct Phase {
    float at;
    bool one, two, three;
  };
  // The fireworks last 2 s, the first and second dance 6 s each and the third 4 s, which adds up
  // to the 18 s checked at the end.
  const Phase phases[] = {{1.5f, false, false, false},
                          {2.5f, true, false, false},
                          {8.5f, false, true, false},
                          {14.5f, false, false, true}};
  float elapsed = 0;
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.at);
    // Steps only the time since the last sample: 1.5, 1, 6 and 6 seconds.
    s.seconds(p.at - elapsed);
    elapsed = p.at;
    EXPECT_EQ(s.dancing("one"), p.one);
    EXPECT_EQ(s.dancing("two"), p.two);
    EXPECT_EQ(s.dancing("three"), p.three);
    // The camera starts to move when the fireworks stop, so these two conditions are opposites in
    // every phase.
    EXPECT_EQ(s.explosions->activeSelf(), p.at < 2);
    EXPECT_EQ(s.animatorOf(s.stageCam)->enabled(), p.at > 2);
    EXPECT_FALSE(s.player->activeSelf());
    EXPECT_FALSE(s.flagRaised());
  }
  // The double dances its way across the stage: the player comes back over where it ends.
  s.dancer->transform().setPositionAndRotation({63, 1.2f, 101}, Quat::euler(0, 160, 0));
  // About 3.5 s should be left after the sample at 14.5 s. With frames of 1/60 s the limit of 600
  // is 10 s, so a late success fails on its time and not as a missing one.
  const int more = s.framesUntilSuccess(600);
  ASSERT_GT(more, 0);
  EXPECT_NEAR(elapsed + static_cast<float>(more) * kDt, 18.0f, 1.5f * kDt);
  EXPECT_TRUE(s.player->activeSelf());
  EXPECT_FALSE(s.dancer->activeSelf());
  EXPECT_LT(distance(s.player->transform().position(), Vec3(63, 3.2f, 101)), 1e-4f) << "2 m over the double";
  EXPECT_LT(angleBetween(s.player->transform().rotation(), Quat::euler(0, 160, 0)), 0.01f);
  EXPECT_FALSE(s.dancing("one") || s.dancing("two") || s.dancing("three"));
  // What the show leaves for the success screen.
  EXPECT_TRUE(s.stageCam->activeSelf());
  EXPECT_TRUE(s.guardsOnStage->activeSelf());
  EXPECT_FALSE(s.hudShown());
}

TEST(StageShow, DanceAloneLeavesThePlayerAndTheDoubleAsTheSceneHasThemAndStillWins) {
  StageScene s;
  s.step();
  // Called directly, without the zone, so the part that swaps the player for the double does not
  // run.
  s.director->StartDance();
  s.step();
  EXPECT_TRUE(s.player->activeSelf()) << "no stage entry: the player stays";
  EXPECT_FALSE(s.dancer->activeSelf()) << "and the double is not switched on";
  EXPECT_TRUE(s.hudShown());
  EXPECT_TRUE(s.guardsOnStage->activeSelf());
  s.seconds(2.5f);
  EXPECT_TRUE(s.dancing("one"));
  const int more = s.framesUntilSuccess(1200);
  ASSERT_GT(more, 0);
  // The 1 is the single step taken right after StartDance, before the 2.5 seconds.
  EXPECT_NEAR(2.5f + static_cast<float>(1 + more) * kDt, 18.0f, 1.5f * kDt);
  EXPECT_TRUE(s.player->activeSelf());
  // The player is still put 2 m above the double at the end, 1.2 + 2 = 3.2, although the double
  // was never shown.
  EXPECT_LT(distance(s.player->transform().position(), Vec3(60, 3.2f, 100)), 1e-4f);
}

TEST(CameraManMeeting, HandshakeForTwoSecondsThenThePlayerStandsOverTheDouble) {
  StageScene s(1);
  s.step();
  ASSERT_GT(s.enterZone("meetWithCamMan", {-181, 1, 190}), 0);
  EXPECT_FALSE(s.hudShown());
  EXPECT_TRUE(s.handshakeDouble->activeSelf());
  EXPECT_TRUE(s.animatorOf(s.handshakeDouble)->getBool("handshake"));
  EXPECT_TRUE(s.animatorOf(s.cameraMan)->getBool("handshake"));
  s.seconds(1.9f);
  EXPECT_FALSE(s.player->activeSelf());
  // Brings the time to 2.05 s, just past the two-second handshake.
  s.seconds(0.15f);
  EXPECT_TRUE(s.player->activeSelf());
  EXPECT_FALSE(s.handshakeDouble->activeSelf());
  EXPECT_FALSE(s.animatorOf(s.handshakeDouble)->getBool("handshake"));
  EXPECT_FALSE(s.animatorOf(s.cameraMan)->getBool("handshake"));
  EXPECT_LT(distance(s.player->transform().position(), Vec3(-180, 0.1f, 190)), 1e-4f)
      << "1.7 m over the double";
  EXPECT_LT(angleBetween(s.player->transform().rotation(), Quat::euler(0, 90, 0)), 0.01f);
}

TEST(PhotoShoot, SevenSecondCutSceneThenThePanelWaitsForTheShutterWhichWorksOnce) {
  StageScene s(1);
  s.step();
  // States the starting point, so that finding him off after the zone shows that the shoot hid
  // him.
  s.cameraMan->setActive(true);
  ASSERT_GT(s.enterZone("Snap", {-276, 1, 192}), 0);
  EXPECT_TRUE(s.snapCameraMan->activeSelf());
  EXPECT_FALSE(s.cameraMan->activeSelf());
  EXPECT_FALSE(s.player->activeSelf());
  EXPECT_TRUE(s.posedPlayer->activeSelf());
  EXPECT_TRUE(s.snapSet->activeSelf());
  EXPECT_TRUE(s.cutsceneCam->activeSelf());
  s.seconds(6.9f);
  EXPECT_TRUE(s.snapSet->activeSelf());
  // 6.9 and 0.15 make 7.05 s, just past the end of the cut scene.
  s.seconds(0.15f);
  EXPECT_FALSE(s.cutsceneCam->activeSelf());
  EXPECT_FALSE(s.snapSet->activeSelf());
  EXPECT_TRUE(s.pictureCam->activeSelf());
  EXPECT_TRUE(s.photoPanel->activeSelf());
  EXPECT_FALSE(s.hudShown());
  EXPECT_EQ(s.pictureCam->transform().position(), Vec3(-268, 1.8f, 188)) << "at the camPoint";
  EXPECT_LT(angleBetween(s.pictureCam->transform().rotation(), Quat::euler(0, -63, 0)), 0.01f);

  s.seconds(60);  // no time-out: the panel waits
  EXPECT_TRUE(s.photoPanel->activeSelf());
  EXPECT_FALSE(s.flagRaised());

  ASSERT_TRUE(s.button->click());
  // Clearing interactable is what makes the button work once: the second click below returns
  // false.
  EXPECT_FALSE(s.button->interactable);
  EXPECT_FALSE(s.photoPanel->activeSelf());
  EXPECT_TRUE(s.hudShown());
  EXPECT_TRUE(s.pictureAnimator()->enabled()) << "the picture camera plays its move";
  EXPECT_FALSE(s.button->click()) << "one picture only";
  s.seconds(1.9f);
  EXPECT_FALSE(s.flagRaised());
  // 2.05 s after the press, just past the two seconds the picture camera is given.
  s.seconds(0.15f);
  EXPECT_TRUE(s.flagRaised());
  EXPECT_FALSE(s.pictureAnimator()->enabled());
  EXPECT_FALSE(s.pictureCam->activeSelf());
  EXPECT_FALSE(s.posedPlayer->activeSelf());
  EXPECT_TRUE(s.player->activeSelf());
  EXPECT_TRUE(s.snapCameraMan->activeSelf()) << "the posed camera man stays";
  EXPECT_FALSE(s.cameraMan->activeSelf());

  // A second run of the shutter would win again two seconds after its press.
  s.quest_->isSuccess = false;
  // The panel is shown again so that only the button's own state can refuse the click. The success
  // flag was lowered just before, so a second win would show.
  s.photoPanel->setActive(true);
  EXPECT_FALSE(s.button->click());
  s.seconds(3);
  EXPECT_FALSE(s.flagRaised());
}

TEST(PhotoShoot, WithoutACamPointThePictureCameraStaysAndTheShootGoesOn) {
  // The false leaves the camPoint object out of the scene.
  StageScene s(1, false);
  s.step();
  ASSERT_GT(s.enterZone("Snap", {-276, 1, 192}), 0);
  s.seconds(7.1f);
  EXPECT_TRUE(s.pictureCam->activeSelf());
  // The place the camera was created at, so it has not moved.
  EXPECT_EQ(s.pictureCam->transform().position(), Vec3(-270, 2, 185));
  EXPECT_TRUE(s.photoPanel->activeSelf());
  ASSERT_TRUE(s.button->click());
  s.seconds(2.1f);
  EXPECT_TRUE(s.flagRaised());
}

}  // namespace
}  // namespace sd::test
