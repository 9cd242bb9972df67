// The later story's sequences on the director's small city: the spider pranks (the girl's set,
// then the man's), the talk in front of the camera against its 8 seconds, the two purchases,
// the restaurant and the teacher meeting, stepped frame by frame.
#include "director_fixture.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "scripting/ikscript.hpp"

namespace sd::test {
namespace {

// Plays the director's later sequences in a small world and checks which objects are on just
// before and just after each deadline. The scene struct builds the actors, cameras, spiders and
// panels, hands them to the director's fields, and adds helpers for stepping time and reading the
// HUD. A test notes the world time, triggers a sequence by a direct call, a button press or a zone
// entry, then steps to times counted from that note. Each test builds its own scene; the prank
// test runs three pranks in one scene because the choice of set and the spider's body carry over
// from one to the next.
struct VisitsScene : DirectorScene {
  explicit VisitsScene(int quest = 4, int targets = 3) : DirectorScene(quest, targets) {
    // Characters with the fright layer (layer 1) of the city's bystanders.
    girl = &character("FearGirl", "character");
    man = &character("FearMan", "character");
    for (int set = 0; set < 2; ++set) {
      sideCams[set] = &hidden("SideCamera" + std::to_string(set));
      throwers[set] = &hidden("Thrower" + std::to_string(set));
      // The spiders hang 3 up, at x = 10 for set 0 and x = 20 for set 1, so neither is in the
      // other's way when it drops.
      GameObject& spider = box("Spider" + std::to_string(set), {10.0f + 10 * set, 3, 0}, {0.3f, 0.1f, 0.3f});
      spider.setActive(false);
      spiders[set] = &spider;
    }
    director->fearGirl = girl;
    director->fearMan = man;
    // Index 0 goes to the fields without a number and index 1 to those ending in 2. The prank test
    // reads the arrays by this same index, 0 for the girl's set and 1 for the man's, so the order
    // here must not change.
    director->sideCamera = sideCams[0];
    director->sideCamera2 = sideCams[1];
    director->playerThrowSpider = throwers[0];
    director->playerThrowSpider2 = throwers[1];
    director->dropSpider = spiders[0];
    director->dropSpider2 = spiders[1];

    frontCam = &hidden("FrontCamWithStand");
    // Half a turn about the vertical axis has a quaternion whose x and z are both 0. The director
    // takes the player's pitch and roll from those two components, so this stand leaves the player
    // unturned, facing +z, which the line-count test checks.
    frontCam->transform().setRotation(Quat::euler(0, 180, 0));
    director->frontCamWithStand = frontCam;
    panel = &hidden("ConversationPanel");
    director->converationPanel = panel;
    director->conversText = &world.createObject("Line").addComponent<Text>();
    director->person1Image = &hidden("Person1").addComponent<Image>();
    director->person2Image = &hidden("Person2").addComponent<Image>();

    // The walking girlfriend starts on and the seated pair off, so the restaurant test sees both
    // sides of the swap change.
    girlfriend = &world.createObject("GirlfriendFollowing");
    seated = &hidden("SeatedPair");
    director->gfFollowing = girlfriend;
    director->sitingPlayerAndGf = seated;

    buyButton = &world.createObject("BuyButton");
    // The button sits under the HUD, which the purchase hides and shows again. The button's own
    // active flag is separate from that, and the shopping test checks that it stays off when the
    // HUD returns.
    buyButton->transform().setParent(&hud->transform(), false);
    buyButton->setActive(false);
    auto& button = buyButton->addComponent<Button>();
    ButtonBinding buy;
    buy.target = &director->gameObject();
    buy.component = "UsefulFunctions";
    buy.method = "BuyBtn_Click";
    button.onClick.bindings.push_back(buy);
    // Copying the first binding keeps its target and component; only the method and its argument
    // differ. Both are on the one onClick list, so a single press starts the purchase and the
    // pick-up.
    ButtonBinding pickUp = buy;
    pickUp.method = "PickLagguage";
    pickUp.argument.value = std::string("shoppingBags");
    button.onClick.bindings.push_back(pickUp);
    // The player's character (one chosen character, as in the city: no switcher) with the
    // shipped player animator, reaching for what it picks up.
    GameObject& model = world.createObject("Model");
    model.transform().setParent(&player->transform(), false);
    model.addComponent<Animator>().setController("player");
    playerReach = &model.addComponent<Ikscript>();
    // The reach script drives the Animator on its own object, so a test can read the reach flag
    // and the state being played from one model.
    playerReach->animator = model.getComponent<Animator>();
    director->buy_button = &button;
    buyPanel = &hidden("BuyPanel");
    director->buyPanel = buyPanel;
    buyCanvas = &hidden("BuyCanvas");
    director->buyCanvas = buyCanvas;
    // Both points carry the same tag and differ in name and place. The first purchase destroys the
    // clothes point and the second the car point, which is how the test tells which one was
    // bought.
    clothes = &zone("buyCar", {30, 2, 30}, "buyCloth_p");
    carPoint = &zone("buyCar", {60, 2, 30}, "buyCar_p");
    director->buyCloth_p = clothes;
    director->buyCar_p = carPoint;

    teacherIdle = &character("TeacherIdle", "character");
    teacherReach = &teacherIdle->addComponent<Ikscript>();
    teacherReach->animator = teacherIdle->getComponent<Animator>();
    GameObject& hand = world.createObject("RightHandGoal");
    hand.transform().setParent(&teacherIdle->transform(), false);
    // The goal is a child of the teacher, so this is an offset from her: 0.2 to the side, 1.15 up
    // and 0.55 ahead. The school test compares the hand with the goal's world position, not with
    // these numbers.
    hand.transform().setLocalPosition({0.2f, 1.15f, 0.55f});
    teacherReach->rightHandObj = &hand;
    // One camera man starts on and the other off, because the school scene swaps them and does not
    // swap them back.
    walkingCamMan = &world.createObject("CamManFollowing");
    snappingCamMan = &hidden("CamManTakingSnap");
    handshakeSet = &hidden("HandshakeSet");
    // The two doubles keep their own active flag on and are hidden only through their parent, so
    // switching the set on brings in both at once.
    teacherDouble = &character("TeacherHandshake", "handshake_pair", handshakeSet);
    playerDouble = &character("PlayerHandshake", "handshake_pair", handshakeSet);
    classroomCam = &hidden("ClassRoomCamera");
    check = &hidden("Check");
    director->teacherIdle = teacherIdle;
    director->camManFollowinglvl9 = walkingCamMan;
    director->camManTakingSnaplvl9 = snappingCamMan;
    director->handshakeParent = handshakeSet;
    director->teacherHandshake = teacherDouble;
    director->playerhandshakelvl10 = playerDouble;
    director->ClassRoomcamera = classroomCam;
    director->check = check;
    // Runs one frame before any test calls the director, so that the sequences start in a world
    // that is already running.
    step();
  }

  // Makes an object that starts off. A later check that it is on then proves the director switched
  // it on.
  GameObject& hidden(std::string name) {
    GameObject& o = world.createObject(std::move(name));
    o.setActive(false);
    return o;
  }
  // Makes an active object with an Animator on the named controller, placed under the parent if
  // one is given.
  GameObject& character(std::string name, const char* controller, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(std::move(name));
    if (parent) o.transform().setParent(&parent->transform(), false);
    o.addComponent<Animator>().setController(controller);
    return o;
  }
  // Needs an object with an Animator whose controller has a layer 1, as the girl and the man do;
  // the Animator is not checked for null.
  static float fright(GameObject* o) { return o->getComponent<Animator>()->getLayerWeight(1); }
  // True only with both the HUD and the joystick on, so one of them being off is enough to make it
  // false.
  bool hudShown() const { return hud->gameObject().activeSelf() && joystick->activeSelf(); }
  // Steps until `s` seconds have passed since `from` (a world time).
  void until(double from, double s) {
    while (world.time().time < from + s) step();
  }
  // The cast lets a const method reach the world's clock; it only reads the time.
  double now() const { return const_cast<World&>(world).time().time; }

  // Member initialisers run after the base class is built and before this constructor's body. The
  // animation system therefore exists by the time the body adds the first Animator.
  AnimationSystem& animation = world.addSystem<AnimationSystem>(world);
  GameObject *girl, *man, *sideCams[2], *throwers[2], *spiders[2];
  GameObject *frontCam, *panel, *girlfriend, *seated;
  GameObject *buyButton, *buyPanel, *buyCanvas;
  // Watched through handles: the purchases destroy them, and the frame's end frees them.
  Handle<GameObject> clothes, carPoint;
  GameObject *teacherIdle, *walkingCamMan, *snappingCamMan, *handshakeSet, *teacherDouble, *playerDouble,
      *classroomCam, *check;
  Ikscript *teacherReach, *playerReach;
};

// One frame in seconds. Checks stand two frames, about 0.033 s, on either side of a deadline, so a
// change that lands a frame early or late still passes. until() stops on the first frame at or
// past its time, so 1.5 s less two frames lands between 1.467 and 1.483 s.
constexpr double kFrame = 1.0 / 60.0;

TEST(Pranks, FirstUsesTheGirlsSetAndEveryLaterOneTheMans) {
  VisitsScene s;
  struct Run {
    int set;  // 0 the girl's, 1 the man's
    GameObject* frightened;
    GameObject* calm;
    bool fellBefore;  // the set's spider has its body from an earlier prank
  };
  // The third run repeats the man's set. It shows that the choice does not swing back to the girl,
  // and that a spider which already has a body is not given another.
  const Run runs[] = {{0, s.girl, s.man, false}, {1, s.man, s.girl, false}, {1, s.man, s.girl, true}};
  for (const Run& r : runs) {
    SCOPED_TRACE(testing::Message() << "prank of set " << r.set);
    const int other = 1 - r.set;
    const double start = s.now();
    // Read again for each prank, because the man's spider has dropped once already when the third
    // begins. The drop is judged against this run's own start.
    const float spiderStartY = s.spiders[r.set]->transform().position().y;
    s.director->FearGirl();
    EXPECT_FALSE(s.hudShown());
    EXPECT_TRUE(s.sideCams[r.set]->activeSelf());
    EXPECT_FALSE(s.sideCams[other]->activeSelf());
    EXPECT_FALSE(s.player->activeSelf());
    EXPECT_TRUE(s.throwers[r.set]->activeSelf());
    EXPECT_FALSE(s.throwers[other]->activeSelf());
    EXPECT_TRUE(s.spiders[r.set]->activeSelf());
    EXPECT_FALSE(s.spiders[other]->activeSelf());

    s.until(start, 1.5 - 2 * kFrame);
    // On a set's first prank there is no body yet at this point. In the third run the body from
    // the second is still there, so the expected answer is fellBefore.
    EXPECT_EQ(s.spiders[r.set]->getComponent<Rigidbody>() != nullptr, r.fellBefore)
        << "the spider hangs until its body is added";
    // Ten frames are about 0.17 s. At ordinary gravity a body falls some 0.14 m in that time, well
    // over the 0.01 m asked for below.
    s.until(start, 1.5 + 10 * kFrame);
    ASSERT_NE(s.spiders[r.set]->getComponent<Rigidbody>(), nullptr);
    EXPECT_LT(s.spiders[r.set]->transform().position().y, spiderStartY - 0.01f) << "it drops";
    EXPECT_EQ(s.spiders[r.set]->getComponents<Rigidbody>().size(), 1u) << "one body, however many pranks";
    EXPECT_FLOAT_EQ(VisitsScene::fright(r.frightened), 0);

    // Half a second after the drop the spider is gone and the fright layer goes up, on the chosen
    // character only.
    s.until(start, 2.0 + 2 * kFrame);
    EXPECT_FALSE(s.spiders[0]->activeSelf());
    EXPECT_FALSE(s.spiders[1]->activeSelf());
    EXPECT_FLOAT_EQ(VisitsScene::fright(r.frightened), 1);
    EXPECT_FLOAT_EQ(VisitsScene::fright(r.calm), 0);
    EXPECT_FALSE(s.player->activeSelf());

    s.until(start, 3.5 - 2 * kFrame);
    EXPECT_FLOAT_EQ(VisitsScene::fright(r.frightened), 1) << "frightened for 1.5 s";
    EXPECT_FALSE(s.hudShown());
    // The fright starts at 2.0 s and lasts 1.5 s, so the whole prank ends at 3.5 s and the player,
    // HUD and cameras go back.
    s.until(start, 3.5 + 2 * kFrame);
    EXPECT_FLOAT_EQ(VisitsScene::fright(s.girl), 0);
    EXPECT_FLOAT_EQ(VisitsScene::fright(s.man), 0);
    for (GameObject* o : {s.throwers[0], s.throwers[1], s.sideCams[0], s.sideCams[1]})
      EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(s.player->activeSelf());
    EXPECT_TRUE(s.hudShown());
    // Must hold after each of the three runs, not just the first.
    EXPECT_TRUE(s.director->isFirsPerson);
  }
}

TEST(Pranks, ZoneStartsThePrankAndIsGoneAfterOneEntry) {
  VisitsScene s;
  // Held through a handle because the zone is destroyed on entry and a plain pointer would dangle.
  // The test never moves the player, so the zone has to be placed where the player already stands.
  const Handle<GameObject> z = &s.zone("fearGirl", {0, 1, 0});
  s.step(2);
  EXPECT_TRUE(s.sideCams[0]->activeSelf());
  EXPECT_FALSE(z) << "a guidance zone advances and goes";
  // Four seconds outlast the 3.5 s prank.
  s.seconds(4);
  EXPECT_TRUE(s.director->isFirsPerson);
}

TEST(CameraTalk, PitchAndRollAreTheStandsQuaternionComponentsInDegrees) {
  VisitsScene s;
  const Quat stand = Quat::euler(20, 130, 10);
  s.frontCam->transform().setRotation(stand);
  s.director->EnableFrontCam();
  // The components of a unit quaternion lie between -1 and 1. Read as degrees they tilt the player
  // by no more than one degree, although the stand is pitched by 20 and rolled by 10. The yaw of
  // 130 is dropped altogether.
  const Quat expected = Quat::euler(stand.x, 0, stand.z);
  const Quat turned = s.player->transform().rotation();
  // The dot product of two unit quaternions is the cosine of half the angle between them, so a
  // size of 1 means the same rotation.
  const float same =
      turned.x * expected.x + turned.y * expected.y + turned.z * expected.z + turned.w * expected.w;
  EXPECT_NEAR(std::abs(same), 1, 1e-5) << "q and -q are the same turn";
}

// Lines of the talk in front of the camera: each stays 3 s, the camera 8 s.
TEST(CameraTalk, TwoLinesEndBeforeTheCameraGoesAndThreeLinesOneSecondAfter) {
  struct Case {
    int lines;
    double talkEnds;
  };
  for (const Case c : {Case{2, 6.0}, Case{3, 9.0}}) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines");
    VisitsScene s;
    s.director->talkOnFrontCam.convoText.assign(static_cast<size_t>(c.lines), "line");
    const double start = s.now();
    s.director->EnableFrontCam();
    EXPECT_TRUE(s.frontCam->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_FALSE(s.hudShown());
    const Vec3 facing = s.player->transform().forward();
    EXPECT_NEAR(facing.z, 1, 1e-4) << "the player faces the world's forward";
    EXPECT_NEAR(facing.x, 0, 1e-4);

    // With two lines the talk ends first, at 6 s, and the camera second, at 8 s. With three lines
    // the camera goes at 8 s and the talk at 9 s.
    const double first = std::min(c.talkEnds, 8.0), second = std::max(c.talkEnds, 8.0);
    s.until(start, first - 2 * kFrame);
    EXPECT_TRUE(s.frontCam->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_FALSE(s.hudShown());
    s.until(start, first + 2 * kFrame);
    // Between the two deadlines exactly one of them is still on: the camera for two lines, the
    // panel for three.
    EXPECT_EQ(s.frontCam->activeSelf(), c.talkEnds < 8.0) << "the camera stays 8 s";
    EXPECT_EQ(s.panel->activeSelf(), c.talkEnds > 8.0) << "the talk lasts 3 s a line";
    EXPECT_TRUE(s.hudShown()) << "whichever ends first shows the HUD";
    s.until(start, second + 2 * kFrame);
    EXPECT_FALSE(s.frontCam->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.hudShown());
  }
}

TEST(Shopping, BuyButtonIsHiddenOnPressAndComesBackOnlyThroughTheZone) {
  VisitsScene s(6);
  // Away from the player's start, so that entering the zone is a move the test makes itself.
  GameObject& z = s.zone("buyCar", {0, 1, 40});
  s.moveTo(*s.player, {0, 1, 40});
  s.step();
  EXPECT_TRUE(s.buyButton->activeSelf()) << "the buy zone shows the button";
  const double start = s.now();
  ASSERT_TRUE(s.director->buy_button->click());
  EXPECT_FALSE(s.buyButton->activeSelf());
  EXPECT_TRUE(s.buyPanel->activeSelf());
  EXPECT_TRUE(s.playerReach->ikActive) << "the same press picks the purchase up";
  const Animator* model = s.playerReach->animator.get();
  EXPECT_TRUE(model->currentState().isName("pickAndStand")) << "the player's own model plays the pick-up";
  s.seconds(1.0f);
  EXPECT_TRUE(model->currentState().isName("pickAndStand"));
  // This is 1.9 s after the press, so the pick-up has ended somewhere between 1.0 and 1.9 s while
  // the panel, which lasts 3 s, still keeps the HUD hidden.
  s.seconds(0.9f);
  EXPECT_TRUE(model->currentState().isName("Locomotion")) << "and stands again";
  EXPECT_FALSE(s.hudShown());
  s.until(start, 3 - 2 * kFrame);
  EXPECT_TRUE(s.buyPanel->activeSelf());
  s.until(start, 3 + 2 * kFrame);
  EXPECT_FALSE(s.buyPanel->activeSelf());
  EXPECT_TRUE(s.hudShown());
  EXPECT_FALSE(s.buyButton->activeSelf()) << "the HUD coming back leaves the button hidden";
  EXPECT_FALSE(z.destroyed()) << "the buy zone stays";

  // Standing in the zone does not bring the button back; only an entry does. The player has to
  // leave, with a frame for the world to notice, before going in again.
  s.moveTo(*s.player, {0, 1, 0});
  s.step();
  s.moveTo(*s.player, {0, 1, 40});
  s.step();
  EXPECT_TRUE(s.buyButton->activeSelf()) << "entering the zone again shows it again";
}

TEST(Shopping, FirstPurchaseNeverEndsTheLevelAndTheSecondAlways) {
  // Guidance lists of several lengths, the clothes at the last target or past the end.
  struct Case {
    int targets;
    int index;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 1}, Case{3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.targets << " targets, at " << c.index);
    VisitsScene s(6, c.targets);
    s.director->currentTargetIndex = c.index;
    s.director->BuyBtn_Click();
    // Just longer than the 3 s of the buy panel, so the purchase has finished.
    s.seconds(3.1f);
    EXPECT_FALSE(s.flagRaised()) << "the clothes never end the level";
    EXPECT_TRUE(s.director->isCloth);
    EXPECT_EQ(s.director->currentTargetIndex, c.index + 1);
    EXPECT_FALSE(s.clothes);
    EXPECT_TRUE(s.carPoint);
    // Only the case of 3 targets at index 1 has a next target, since 1 + 1 < 3. In the others the
    // index moves to the end of the list or past it, and there is nothing for the arrow to point
    // at.
    if (c.index + 1 < c.targets) {
      EXPECT_EQ(s.pointer(s.arrowWalk).target.get(), s.targetObjects[static_cast<size_t>(c.index + 1)]);
      EXPECT_TRUE(s.targetObjects[static_cast<size_t>(c.index + 1)]->activeSelf());
    }

    s.director->BuyBtn_Click();
    s.seconds(3.1f);
    EXPECT_TRUE(s.flagRaised()) << "the car always does";
    EXPECT_FALSE(s.director->isCloth);
    // Only the clothes move the guidance on. Starting from index 1 it reads 2 after the first
    // purchase and still 2 after the second.
    EXPECT_EQ(s.director->currentTargetIndex, c.index + 1);
    EXPECT_FALSE(s.carPoint);
  }
}

TEST(Shopping, TemporaryBuyPanelShowsForTwoSeconds) {
  VisitsScene s(6);
  const double start = s.now();
  s.director->Temp_Buy_Panel();
  EXPECT_TRUE(s.buyCanvas->activeSelf());
  s.until(start, 2 - 2 * kFrame);
  EXPECT_TRUE(s.buyCanvas->activeSelf());
  s.until(start, 2 + 2 * kFrame);
  EXPECT_FALSE(s.buyCanvas->activeSelf());
}

TEST(Restaurant, PairSitsDownAndTheLevelEndsSixSecondsLater) {
  VisitsScene s(5);
  const double start = s.now();
  s.director->SitAndTalkRestaurant();
  EXPECT_FALSE(s.hudShown());
  EXPECT_FALSE(s.player->activeSelf());
  EXPECT_FALSE(s.girlfriend->activeSelf());
  EXPECT_TRUE(s.seated->activeSelf());
  s.until(start, 6 - 2 * kFrame);
  EXPECT_FALSE(s.flagRaised());
  s.until(start, 6 + 2 * kFrame);
  EXPECT_TRUE(s.flagRaised());
  EXPECT_TRUE(s.seated->activeSelf()) << "the pair stays seated under the success screen";
}

TEST(School, TeacherHandshakeIsPhotographedAndEndsTheLevel) {
  VisitsScene s(8);
  const double start = s.now();
  s.director->SchoolMeetCutscene();
  EXPECT_FALSE(s.hudShown());
  for (GameObject* o : {s.player, s.teacherIdle, s.walkingCamMan}) EXPECT_FALSE(o->activeSelf());
  for (GameObject* o : {s.snappingCamMan, s.handshakeSet}) EXPECT_TRUE(o->activeSelf());
  // The animators need a frame to act on the flag that the director has just set.
  s.step();
  for (GameObject* o : {s.teacherDouble, s.playerDouble}) {
    EXPECT_TRUE(o->getComponent<Animator>()->getBool("handshake"));
    // One frame later the blend into the handshake may still be running, and then the state is the
    // next one rather than the current one.
    EXPECT_TRUE(o->getComponent<Animator>()->currentState().isName("Handshake") ||
                o->getComponent<Animator>()->nextState().isName("Handshake"));
  }

  s.until(start, 3 - 2 * kFrame);
  EXPECT_FALSE(s.classroomCam->activeSelf());
  s.until(start, 3 + 2 * kFrame);
  EXPECT_TRUE(s.classroomCam->activeSelf());
  EXPECT_FALSE(s.flagRaised());

  s.until(start, 5 - 2 * kFrame);
  EXPECT_FALSE(s.flagRaised());
  EXPECT_FALSE(s.teacherReach->ikActive);
  s.until(start, 5 + 2 * kFrame);
  EXPECT_TRUE(s.flagRaised());
  // The classroom camera and the handshake set go, but the walking camera man stays off and the
  // one taking the picture stays on.
  for (GameObject* o : {s.classroomCam, s.handshakeSet, s.walkingCamMan}) EXPECT_FALSE(o->activeSelf());
  for (GameObject* o : {s.player, s.teacherIdle, s.check, s.snappingCamMan}) EXPECT_TRUE(o->activeSelf());

  // Back in her place, the teacher holds her hand out towards the player from the next pass on.
  EXPECT_TRUE(s.teacherReach->ikActive);
  s.step();
  const AnimatorIKGoal& hand = s.teacherIdle->getComponent<Animator>()->ikGoal(AvatarIKGoal::RightHand);
  EXPECT_EQ(hand.positionWeight, 1);
  EXPECT_EQ(hand.position, s.teacherReach->rightHandObj.get()->transform().position());
}

}  // namespace
}  // namespace sd::test
