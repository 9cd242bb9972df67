// Conversations, the opening cut-scene and the small scene-event sequences, stepped frame by
// frame on a small city scene.
#include "conversation_fixture.hpp"
#include "platform/core/type_info.hpp"

namespace sd::test {
namespace {

using Shown = ConversationScene::Shown;

// The empty list lets the whole conversation, opening and ending alike, run inside the
// StartConversations call. No frame is stepped afterwards, so every check below sees what that
// single call left behind. Quest numbers count from zero, which is why ConversationScene(1) stands
// for level 2.
TEST(Conversation, WithoutLinesShowsAndHidesThePanelAtOnceAndRunsItsEndActions) {
  ConversationScene s(1);
  s.step();
  s.director->StartConversations(conversation({}));
  // The panel is already hidden again here. The portrait check at the end of the test is what
  // proves that the opening half ran too and was not skipped for lack of lines.
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_TRUE(s.following(s.cameraMan)) << "level 2's end action ran in the same call";
  EXPECT_TRUE(s.hudShown());
  EXPECT_TRUE(s.arrowWalk->activeSelf());
  EXPECT_EQ(s.slot1->sprite, "portraitHero") << "the portraits were put in on the way";
}

TEST(Conversation, ThreeLinesAlternateTheSpeakersForThreeSecondsEach) {
  ConversationScene s(3);
  s.step();
  s.director->StartConversations(conversation({"one", "two", "three"}));
  EXPECT_EQ(s.slot1->sprite, "portraitHero");
  EXPECT_EQ(s.slot2->sprite, "portraitFriend");
  EXPECT_FALSE(s.hudShown());
  EXPECT_FALSE(s.arrowWalk->activeSelf());
  // The two flags in the middle are the first and the second speaker's slot. Lines with an even
  // index belong to the first slot and odd ones to the second, so the third line returns to the
  // first speaker.
  const Shown first{true, true, false, "one"}, second{true, false, true, "two"},
      third{true, true, false, "three"};
  EXPECT_EQ(s.shown(), first);
  // 180 frames of 1/60 s are 3 seconds: each line changes on the frame its 3 seconds are up.
  s.step(179);
  EXPECT_EQ(s.shown(), first);
  s.step();
  EXPECT_EQ(s.shown(), second);
  s.step(179);
  EXPECT_EQ(s.shown(), second);
  s.step();
  EXPECT_EQ(s.shown(), third);
  EXPECT_FALSE(s.hudShown()) << "hidden for the whole conversation";
  // The third line needs its full three seconds as well. Frame 539 still shows the panel and frame
  // 540 closes it.
  s.step(179);
  EXPECT_TRUE(s.panel->activeSelf());
  s.step();
  EXPECT_FALSE(s.panel->activeSelf()) << "9 seconds for three lines";
  EXPECT_TRUE(s.hudShown());
  EXPECT_TRUE(s.arrowWalk->activeSelf());
}

TEST(Conversation, OnePersonNeverTouchesTheSecondSlot) {
  // Both starting states of the second slot are tried. With only one of them, a conversation that
  // forced the slot into that same state would pass unnoticed.
  for (const bool secondShown : {true, false}) {
    SCOPED_TRACE(secondShown);
    ConversationScene s(3);
    s.step();
    // Slot 1 is switched off beforehand, so finding it shown proves that the conversation turned
    // it on.
    s.slot1->gameObject().setActive(false);
    s.slot2->gameObject().setActive(secondShown);
    s.director->StartConversations(conversation({"alone", "still alone"}, false));
    EXPECT_EQ(s.shown(), (Shown{true, true, secondShown, "alone"}));
    s.seconds(3);
    EXPECT_EQ(s.shown(), (Shown{true, true, secondShown, "still alone"}));
    // This runs past the end of the last line, so the ending must leave the second slot alone too.
    s.seconds(3);
    EXPECT_EQ(s.slot2->gameObject().activeSelf(), secondShown);
  }
}

TEST(Conversation, TimeStandsStillWhileTheGameIsPaused) {
  ConversationScene s(3);
  s.step();
  s.director->StartConversations(conversation({"one", "two"}));
  // Ten seconds of frames would outlast both lines, yet at a time scale of 0 none of them count.
  // After the scale returns to 1, the first line still needs its whole three seconds, because
  // nothing had elapsed before the pause.
  s.world.time().timeScale = 0;
  s.seconds(10);
  EXPECT_EQ(s.text->text, "one");
  s.world.time().timeScale = 1;
  s.seconds(3);
  EXPECT_EQ(s.text->text, "two");
}

// What a conversation leaves behind when it ends, by the level it was started in.
TEST(Conversation, EndActionsByLevel) {
  struct Case {
    int quest;
    bool thanksZoneEntered;
    bool cameraManFollows, girlfriendFollows, levelComplete;
  };
  // Quest 4 appears twice because the thanks zone alone decides whether its conversation completes
  // the level. Quests 3 and 9 have the zone flag set as well, to show that it completes nothing in
  // other levels. Quest 0 is a level with no end action among those checked.
  const Case cases[] = {
      {0, false, false, false, false}, {1, false, true, false, false}, {3, true, false, false, false},
      {4, false, false, false, false}, {4, true, false, false, true},  {5, false, false, true, false},
      {9, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Quest " << c.quest
                                    << (c.thanksZoneEntered ? " after the thanks zone" : ""));
    ConversationScene s(c.quest);
    s.step();
    s.director->finishLevel = c.thanksZoneEntered;
    s.director->StartConversations(conversation({"a", "b"}));
    // Two lines last six seconds. The checks at 5.9 s and 6.1 s sit on either side of that end, so
    // an action that ran at the start or between the lines would be caught by the first group.
    s.seconds(5.9f);
    EXPECT_FALSE(s.following(s.cameraMan));
    EXPECT_FALSE(s.following(s.girlfriend));
    EXPECT_FALSE(s.flagRaised());
    s.seconds(0.2f);
    EXPECT_EQ(s.following(s.cameraMan), c.cameraManFollows);
    EXPECT_EQ(s.following(s.girlfriend), c.girlfriendFollows);
    EXPECT_EQ(s.flagRaised(), c.levelComplete);
    // The HUD comes back in every case, whether or not the level is completed by the same ending.
    EXPECT_TRUE(s.hudShown());
  }
}

TEST(Conversation, LevelFiveEndsOnlyWithTheThanksAfterItsZone) {
  ConversationScene s(4);
  s.director->sayThanks = conversation({"Thank you all!", "See you online."}, false);
  s.step();
  // A talk earlier in the level ends normally.
  s.director->StartConversations(conversation({"Hello camera"}, false));
  // One line takes three seconds, so this conversation is over. The thanks zone has not been
  // entered yet, so its end brings back the HUD without raising the flag.
  s.seconds(3.1f);
  EXPECT_FALSE(s.flagRaised());
  EXPECT_TRUE(s.hudShown());
  // The zone is created away from the player and gets a frame of its own before the player is
  // moved into it. Entering it sets finishLevel and starts the sayThanks conversation, with no
  // direct call from the test.
  s.zone("sayThanks", {60, 1, 60});
  s.step();
  s.moveTo(*s.player, {60, 1, 60});
  s.step();
  EXPECT_TRUE(s.director->finishLevel);
  EXPECT_EQ(s.text->text, "Thank you all!");
  // The two thanks lines last six seconds, counted from the frame in which the zone was noticed.
  // Checking at 5.8 s and 6.1 s leaves room for the few frames stepped around that moment.
  s.seconds(5.8f);
  EXPECT_FALSE(s.flagRaised());
  s.seconds(0.3f);
  EXPECT_TRUE(s.flagRaised());
  EXPECT_TRUE(s.hudShown());
}

// Each conversation keeps its own clock while both write to one panel. The first starts at 0 s and
// changes lines at 3 s and 6 s; the second starts at 1 s and ends at 4 s. The checks fall at 1 s,
// 3.05 s and 4.05 s.
TEST(Conversation, TwoAtOnceShareThePanelAndTheFirstToEndBringsTheHudBack) {
  ConversationScene s(3);
  s.step();
  s.director->StartConversations(conversation({"long one", "long two", "long three"}));
  s.seconds(1);
  s.director->StartConversations(conversation({"short"}));
  EXPECT_EQ(s.text->text, "short");
  s.seconds(2.05f);
  EXPECT_EQ(s.text->text, "long two") << "the first one goes on writing";
  s.seconds(1);
  // The first conversation still has lines until 9 s, but the panel and the HUD follow whichever
  // ending comes first.
  EXPECT_FALSE(s.panel->activeSelf()) << "the second one ended and hid the panel";
  EXPECT_TRUE(s.hudShown());
}

TEST(Conversation, StopsTheCurrentModelRunning) {
  ConversationScene s(3);
  s.step();
  // Both models are set running so that the test can tell stopping the current model from stopping
  // all of them. The flag is cleared within the call, before any frame is stepped.
  s.animators[1]->setBool("run", true);
  s.animators[0]->setBool("run", true);
  s.director->StartConversations(conversation({"stop"}));
  EXPECT_FALSE(s.animators[1]->getBool("run")) << "model 1 is the level's model";
  EXPECT_TRUE(s.animators[0]->getBool("run"));
}

TEST(OpeningCutscene, LevelOneHidesThePlayerAndTheBodyguardsOthersLeaveThem) {
  for (const int quest : {0, 3}) {
    SCOPED_TRACE(quest);
    ConversationScene s(quest);
    s.step();
    // The routine runs up to its first wait inside startRoutine, so the opening state can be
    // checked without stepping a frame.
    s.director->startRoutine(s.director->StartLevelCutscene());
    EXPECT_EQ(s.player->activeSelf(), quest != 0);
    EXPECT_EQ(s.bodyguards->activeSelf(), quest != 0);
    EXPECT_TRUE(s.cutSceneCam->activeSelf());
    EXPECT_TRUE(s.sets[static_cast<size_t>(quest)]->activeSelf());
    EXPECT_FALSE(s.hudShown());
    EXPECT_EQ(s.statement->text, "Statement of level " + std::to_string(quest + 1));
    // The scene's cut-scene ends between 1.9 s and 2.1 s. Until then the player stays as the
    // opening left it, and afterwards both levels reach the same state.
    s.seconds(1.9f);
    EXPECT_FALSE(s.infoBox->gameObject().activeSelf());
    EXPECT_EQ(s.player->activeSelf(), quest != 0);
    s.seconds(0.2f);
    EXPECT_TRUE(s.player->activeSelf());
    EXPECT_TRUE(s.bodyguards->activeSelf());
    EXPECT_FALSE(s.cutSceneCam->activeSelf());
    EXPECT_FALSE(s.sets[static_cast<size_t>(quest)]->activeSelf());
    EXPECT_TRUE(s.cams->activeSelf());
    EXPECT_TRUE(s.infoBox->gameObject().activeSelf());
    EXPECT_FALSE(s.hudShown()) << "the HUD waits for the information box";
  }
}

TEST(OpeningCutscene, ShowsTheLevelsCharacterModel) {
  ConversationScene s(2);
  s.step();
  // The model index is changed after the first frame, so the cut-scene has to read it when it runs
  // rather than rely on what was set up at the start.
  s.director->activePlayerIndex[2] = 0;
  s.director->startRoutine(s.director->StartLevelCutscene());
  EXPECT_TRUE(s.models[0]->activeSelf());
  EXPECT_FALSE(s.models[1]->activeSelf());
}

TEST(OpeningCutscene, TimeZeroEndsOnTheNextFrame) {
  ConversationScene s(2);
  s.step();
  s.director->strtCutscenes[2].cutsceneTime = 0;
  s.director->startRoutine(s.director->StartLevelCutscene());
  // Even a wait of zero gives up the current frame. The set is therefore visible once startRoutine
  // returns and disappears only with the next step.
  EXPECT_TRUE(s.sets[2]->activeSelf());
  s.step();
  EXPECT_FALSE(s.sets[2]->activeSelf());
  EXPECT_TRUE(s.infoBox->gameObject().activeSelf());
}

// A scene event calls the sequences by name, as a button or an animation event would.
bool callByName(Component& c, std::string_view op, const Value& arg = {}) {
  // An unknown name gives false instead of a crash, and so does a call that reports failure. The
  // callers assert on the result, so a renamed operation fails there and not in some later check.
  const OpInfo* info = c.typeInfo()->op(op);
  return info && info->call(c, arg);
}

TEST(SceneEvents, DisableJoyStickHidesTheJoystickAfterAMoment) {
  ConversationScene s;
  s.step();
  auto& own = s.joystick->addComponent<VirtualJoystick>();
  own.touchId = 4;
  ASSERT_TRUE(callByName(*s.director, "DisableJoyStick"));
  // The hiding happens between 0.25 s and 0.35 s after the call. The touch id must fall back to -1
  // as well, or the hidden stick would still hold its finger.
  s.seconds(0.25f);
  EXPECT_TRUE(s.joystick->activeSelf());
  s.seconds(0.1f);
  EXPECT_FALSE(s.joystick->activeSelf());
  EXPECT_EQ(own.touchId, -1);
}

TEST(SceneEvents, DoorsOpenForTwoSecondsWithTheirColliderOff) {
  for (const char* op : {"OpenDoor", "OpenKitchenDoor"}) {
    SCOPED_TRACE(op);
    ConversationScene s;
    GameObject& door = s.box("KitchenDoor", {30, 1, 30}, {1, 2, 0.1f});
    auto& animator = door.addComponent<Animator>();
    animator.setController("storyModel");
    s.step();
    auto* box = door.getComponent<BoxCollider>();
    // The operation is handed the door object and has to find the collider and the animator on it.
    // Both door operations drive the same "RightDoor" parameter.
    ASSERT_TRUE(callByName(*s.director, op, Handle<GameObject>(&door)));
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(animator.getBool("RightDoor"));
    s.seconds(1.9f);
    EXPECT_FALSE(box->enabled());
    s.seconds(0.2f);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(animator.getBool("RightDoor"));
  }
}

TEST(SceneEvents, DoorDestroyedWhileOpenEndsQuietly) {
  ConversationScene s;
  GameObject& door = s.box("Door", {30, 1, 30}, {1, 2, 0.1f});
  s.step();
  // This overload takes the collider itself, and the door has no animator. The door is destroyed
  // during the two-second wait, so the routine wakes to a collider that is gone and must still
  // finish, which the run id lets the test check.
  const uint32_t run = s.director->startRoutine(s.director->OpenDoor(door.getComponent<BoxCollider>()));
  s.world.destroy(door);
  s.seconds(2.5f);
  EXPECT_FALSE(s.director->isRoutineRunning(run));
}

TEST(SceneEvents, PickingTheLuggagePlaysThePickAndSwitchesTheReachOn) {
  ConversationScene s(4);
  auto& reach = s.models[1]->addComponent<Ikscript>();
  reach.animator = s.animators[1];
  s.step();
  ASSERT_TRUE(callByName(*s.director, "PickLagguage", std::string("bag")));
  // The pick state is current as soon as the call returns, without a frame in between. The reach
  // is switched on for model 1, the one whose animator plays the pick.
  EXPECT_TRUE(s.animators[1]->currentState().isName("pickAndStand"));
  EXPECT_TRUE(reach.ikActive);
}

}  // namespace
}  // namespace sd::test
