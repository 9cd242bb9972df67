/*
 * Drives the animator from outside: a test gives an object a controller written as JSON, calls the
 * animator as game code would, steps the world, then reads back the current state, its normalized
 * time, the playing clips or the log. Direct calls such as play take effect at once, while
 * transitions, fades and clip time move on only in a stepped frame, so the number of frames
 * between two checks is part of what is tested. A frame's own 0.125 s counts before exit times are
 * judged, which is why a one-second clip is left in its eighth frame and not its ninth.
 */
#include <functional>

#include "animation_fixture.hpp"
#include "platform/core/scene_manager.hpp"

namespace sd::test {
namespace {

// Base layer: a locomotion loop, a punch on a trigger from any state, and the condition modes;
// layer 1: an overlay pose.
constexpr const char* kFighter = R"({
  "parameters": [
    {"name": "run", "type": "bool"},
    {"name": "hit", "type": "trigger"},
    {"name": "speed", "type": "float", "default": 1.5},
    {"name": "phase", "type": "int"}
  ],
  "clips": [
    {"name": "idle", "length": 2, "loop": true},
    {"name": "run", "length": 1, "loop": true},
    {"name": "punch", "length": 0.5},
    {"name": "pose", "length": 1, "loop": true}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Wave"},
       {"name": "Idle", "clip": "idle"},
       {"name": "Run", "clip": "run"},
       {"name": "Sprint", "clip": "run", "speed": 2},
       {"name": "Punch", "clip": "punch"}
     ],
     "transitions": [
       {"from": "*", "to": "Punch", "conditions": [{"parameter": "hit", "mode": "if"}]},
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "if"}]},
       {"from": "Idle", "to": "Wave", "conditions": [{"parameter": "phase", "mode": "equals", "threshold": 2}]},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "ifNot"}]},
       {"from": "Run", "to": "Sprint", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 5}]},
       {"from": "Sprint", "to": "Run", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 5}]},
       {"from": "Punch", "to": "Idle", "exitTime": 1}
     ]},
    {"name": "Overlay", "states": [{"name": "Pose", "clip": "pose"}]}
  ]
})";

// Puts the shared controller into the world's content before each test body, so
// animator("fighter") resolves without a file on disk. gtest builds a new fixture object for each
// test, so the world, its documents and its animators start afresh each time.
class AnimatorTest : public AnimationTest {
 protected:
  void SetUp() override { addController("fighter", kFighter); }
};

// Each case works on a new animator in the same world and looks at it after exactly one frame.
// That single frame matters: a longer run would let a second transition follow the first and hide
// which condition was met.
TEST_F(AnimatorTest, ParametersDriveTransitions) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  const Case cases[] = {
      {"defaults leave the default state", [](Animator&) {}, "Idle"},
      {"bool set", [](Animator& a) { a.setBool("run", true); }, "Run"},
      {"bool cleared",
       [](Animator& a) {
         a.play("Run");
         a.setBool("run", false);
       },
       "Idle"},
      {"float above the threshold",
       [](Animator& a) {
         // Without "run" the Run -> Idle transition would hold as well, since its condition is
         // "ifNot". Setting it leaves Run -> Sprint as the one way out, so the result depends on
         // speed alone: 6 > 5 leaves, and in the next case 5 > 5 does not.
         a.setBool("run", true);
         a.play("Run");
         a.setFloat("speed", 6);
       },
       "Sprint"},
      {"greater is strict",
       [](Animator& a) {
         a.setBool("run", true);
         a.play("Run");
         a.setFloat("speed", 5);
       },
       "Run"},
      {"float below the threshold",
       [](Animator& a) {
         // "run" is still false here, so Run would itself give way to Idle one frame later. The
         // check sees Run because a frame takes no more than one transition.
         a.play("Sprint");
         a.setFloat("speed", 4.9f);
       },
       "Run"},
      {"int equal", [](Animator& a) { a.setInteger("phase", 2); }, "Wave"},
      {"int not equal", [](Animator& a) { a.setInteger("phase", 3); }, "Idle"},
  };
  for (const Case& c : cases) {
    Animator& a = animator("fighter");
    c.set(a);
    frames(1);
    EXPECT_TRUE(a.currentState().isName(c.expected)) << c.what << ": in " << a.currentState().name;
  }
}

// Both conditions hold before the first frame (run is true and 6 > 5), so a loop that followed
// transitions until none applied would land in Sprint at once.
TEST_F(AnimatorTest, OneTransitionPerFrame) {
  Animator& a = animator("fighter");
  a.setBool("run", true);
  a.setFloat("speed", 6);
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Run")) << "Idle -> Run this frame, Run -> Sprint only the next";
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Sprint"));
}

// Follows a trigger through its life: set, taken and cleared, left waiting while it can't be used,
// and withdrawn. Unlike a bool, it stays set only until a transition uses it, and setting it again
// while it is set adds nothing.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator& a = animator("fighter");
  a.setTrigger("hit");
  a.setTrigger("hit");
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Punch"));
  EXPECT_FALSE(a.getBool("hit")) << "taking the transition clears the trigger";
  frames(4);  // the punch (0.5 s) ends at its exit time
  EXPECT_TRUE(a.currentState().isName("Idle"));
  frames(8);
  EXPECT_TRUE(a.currentState().isName("Idle")) << "two sets before a frame are still one trigger";

  // The animator is already in Punch, so the "*" transition can't use the trigger. One frame plus
  // three make 0.5 s, the punch's whole length, and the exit to Idle uses up that frame's single
  // transition. The trigger is therefore taken in the fifth frame, from Idle.
  a.play("Punch");
  a.setTrigger("hit");
  frames(1);
  EXPECT_TRUE(a.getBool("hit")) << "any-state does not restart the state it is in, so the trigger waits";
  frames(3);
  EXPECT_TRUE(a.currentState().isName("Idle"));
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Punch")) << "the waiting trigger is taken as soon as it can be";
  EXPECT_FALSE(a.getBool("hit"));

  // A reset before the next frame withdraws the trigger, so the any-state transition has nothing
  // to take.
  a.play("Idle");
  a.setTrigger("hit");
  a.resetTrigger("hit");
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Idle"));
}

// Finds the exact frame in which an exit time lets go of a state. Normalized time grows by 0.125 *
// speed / length per frame: Once reaches 1 after 8 frames, and Half, at speed 0.5, after 16.
TEST_F(AnimatorTest, ExitTimes) {
  addController("timed", R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "clips": [{"name": "once", "length": 1}, {"name": "loop", "length": 1, "loop": true}],
    "layers": [{"states": [{"name": "Once", "clip": "once"}, {"name": "Loop", "clip": "loop"},
                           {"name": "Half", "clip": "once", "speed": 0.5}, {"name": "Done"}],
      "transitions": [
        {"from": "Once", "to": "Done", "exitTime": 1},
        {"from": "Half", "to": "Done", "exitTime": 1},
        {"from": "Loop", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "go", "mode": "if"}]}
      ]}]})");
  struct Case {
    const char* start;
    // With 5, "go" is first set before frame 6, when Loop already stands at 0.625 and has passed
    // its exit time of 0.5. A condition that comes true late doesn't let the state leave at once;
    // it waits for 1.5, and 1.5 / 0.125 = 12 frames.
    int goAfterFrames;  // frames before "go" is set
    int expectedFrame;  // the frame that leaves the state
  };
  const Case cases[] = {
      {"Once", 0, 8},   // at normalized time 1
      {"Half", 0, 16},  // half speed: two seconds
      {"Loop", 0, 4},   // the first pass through 0.5
      {"Loop", 5, 12},  // "go" came after 0.5: the next pass, at 1.5
  };
  for (const Case& c : cases) {
    Animator& a = animator("timed");
    a.play(c.start);
    int left = 0;
    // "left" doubles as the stop flag: 0 means the state has not been left yet. A state that still
    // holds after 20 frames therefore fails with 0 in place of a frame number.
    for (int f = 1; f <= 20 && !left; ++f) {
      if (f > c.goAfterFrames) a.setBool("go", true);
      frames(1);
      if (a.currentState().isName("Done")) left = f;
    }
    EXPECT_EQ(left, c.expectedFrame) << c.start << " with go after " << c.goAfterFrames << " frames";
  }
}

// A fade started by hand lasts 0.5 s, which is four frames. After the first, 0.125 / 0.5 = a
// quarter is done, so the outgoing idle clip weighs 0.75, while Run has already played 0.125 of
// its one-second clip. currentClips reports just the state being left, hence the single entry.
TEST_F(AnimatorTest, CrossFade) {
  Animator& a = animator("fighter");
  a.crossFade("Run", 0.5f);
  frames(1);
  ASSERT_TRUE(a.isInTransition());
  EXPECT_TRUE(a.currentState().isName("Idle")) << "the state being left stays current during the fade";
  EXPECT_TRUE(a.nextState().isName("Run"));
  EXPECT_FLOAT_EQ(a.nextState().normalizedTime, 0.125f) << "the target plays during the fade";
  auto clips = a.currentClips();
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->name, "idle");
  EXPECT_FLOAT_EQ(clips[0].weight, 0.75f);

  // The trigger is set in mid-fade to show that it is kept, not lost. It is still set after the
  // frame that ends the fade, and the any-state transition takes it in the frame after that.
  a.setTrigger("hit");
  for (int i = 0; i < 3; ++i) {
    // Had each call begun a new fade, the fade would still be running after the loop and Run would
    // not have reached 0.5, the sum of all four frames.
    a.crossFade("Run", 0.5f);  // a repeated call does not restart the fade
    frames(1);
  }
  EXPECT_FALSE(a.isInTransition());
  EXPECT_TRUE(a.currentState().isName("Run"));
  EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.5f);
  EXPECT_TRUE(a.getBool("hit")) << "no transition is taken while a fade runs";
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Punch"));
}

TEST_F(AnimatorTest, PlayByName) {
  Animator& a = animator("fighter");
  a.crossFade("Run", 1);
  frames(1);
  // The arguments after the name are the layer and the normalized start time. Half of the 0.5 s
  // punch leaves 0.25 s, so the exit time is reached in two frames.
  a.play("Punch", 0, 0.5f);
  EXPECT_FALSE(a.isInTransition()) << "play ends a fade at once";
  EXPECT_TRUE(a.currentState().isName("Punch"));
  EXPECT_FLOAT_EQ(a.currentState().length, 0.5f);
  frames(2);  // from half way, the exit time is a quarter second away
  EXPECT_TRUE(a.currentState().isName("Idle"));

  // Layer 1 has its own current state, so playing there must not disturb the Idle that the base
  // layer has just returned to.
  a.play("Pose", 1);
  EXPECT_TRUE(a.currentState(1).isName("Pose"));
  EXPECT_TRUE(a.currentState(0).isName("Idle")) << "layers are independent";
  EXPECT_TRUE(a.currentClips(0).size() == 1 && a.currentClips(0)[0].clip->name == "idle");

  a.play("Wave");
  EXPECT_TRUE(a.currentClips().empty()) << "a state without a clip has no clip";
}

// Nine calls with bad names or a bad layer give four log lines: one each for the state, the
// unknown parameter, the parameter of the wrong type and the layer. Play and crossFade share the
// line for a state, and so do two animators that use the same controller, so a call repeated in
// every frame can't flood the log.
TEST_F(AnimatorTest, UnknownNamesLogOncePerName) {
  Animator& a = animator("fighter");
  Animator& b = animator("fighter", "Other");
  log::Capture log;
  a.play("Fly");
  a.crossFade("Fly", 0.2f);
  b.play("Fly");
  a.setBool("jump", true);
  a.setBool("jump", false);
  // A write of the wrong type is dropped, not converted. Were 1 stored as true, the frame below
  // would move Idle to Run and getBool would report it.
  a.setFloat("run", 1);
  a.setLayerWeight(4, 1);
  a.setLayerWeight(4, 1);
  EXPECT_FALSE(a.getBool("jump"));
  EXPECT_EQ(log.lines().size(), 4u) << fmt::format("{}", fmt::join(log.lines(), "\n"));
  EXPECT_TRUE(log.contains("controller 'fighter' has no state 'Fly'"));
  EXPECT_TRUE(log.contains("has no parameter 'jump'"));
  EXPECT_TRUE(log.contains("parameter 'run' of animator controller 'fighter' is not a float"));
  EXPECT_TRUE(log.contains("has no layer 4"));
  frames(1);
  EXPECT_TRUE(a.currentState().isName("Idle"));
  EXPECT_FALSE(a.getBool("run"));
}

TEST_F(AnimatorTest, LayerWeights) {
  Animator& a = animator("fighter");
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_FLOAT_EQ(a.getLayerWeight(0), 1) << "the base layer is on";
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0) << "an overlay without a weight starts off";
  a.setLayerWeight(1, 1);
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1);
  // Weights above 1 are clamped, so 3 reads back as 1.
  a.setLayerWeight(1, 3);
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1);
  frames(2);
  EXPECT_FLOAT_EQ(a.currentState(1).normalizedTime, 0.25f) << "every layer advances";
}

// Turning the object off and on again drops all that was set at run time: state, clip time,
// parameters and layer weights. The checks come before any frame, so the reset must be complete
// when setActive returns. Callers have to set parameters after activation, not before.
TEST_F(AnimatorTest, EnablingStartsFromTheDefaults) {
  Animator& a = animator("fighter");
  a.setBool("run", true);
  a.setFloat("speed", 9);
  a.setLayerWeight(1, 1);
  // The first frame goes Idle -> Run and the second Run -> Sprint, as 9 > 5.
  frames(2);
  ASSERT_TRUE(a.currentState().isName("Sprint"));
  a.gameObject().setActive(false);
  a.gameObject().setActive(true);
  EXPECT_TRUE(a.currentState().isName("Idle"));
  EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0);
  EXPECT_FALSE(a.getBool("run"));
  EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.5f);
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0);
}

// Four frames are 0.5 s of unscaled time. The animator's speed and the world's time scale both
// multiply it: speed 2 gives 1.0, which also shows that the normalized time of a loop isn't
// wrapped back to 0, and time scale 0.5 gives 0.25. In unscaled mode the clip runs on even at time
// scale 0.
TEST_F(AnimatorTest, Clocks) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> setup;
    float timeScale;
    float expected;  // normalized time of Run (1 s) after four frames
  };
  const Case cases[] = {
      {"scaled time", [](Animator&) {}, 1, 0.5f},
      {"speed", [](Animator& a) { a.speed = 2; }, 1, 1.0f},
      {"slow motion", [](Animator&) {}, 0.5f, 0.25f},
      {"paused game", [](Animator&) {}, 0, 0},
      {"unscaled", [](Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; }, 0, 0.5f},
      {"disabled", [](Animator& a) { a.setEnabled(false); }, 1, 0},
  };
  for (const Case& c : cases) {
    world.time().timeScale = c.timeScale;
    Animator& a = animator("fighter");
    // Keeps Run from falling back to Idle on its "ifNot" transition during the four frames.
    a.setBool("run", true);
    a.play("Run");
    c.setup(a);
    frames(4);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, c.expected) << c.what;
  }
}

// Each controller has a single fault and must log exactly one line, so a fault may not set off
// further messages. Faulty parts are dropped or replaced while the rest stays usable, which
// playing B proves.
TEST_F(AnimatorTest, BadControllersAreReportedAndTheRestWorks) {
  struct Case {
    const char* json;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"states": []})", "needs {\"layers\": [...]}"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]}]})",
       "'Nowhere' is not a state of the layer; skipped"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "jump", "mode": "if"}]}]}]})",
       "condition on unknown parameter 'jump'"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "ifNot"}]}]}]})",
       "mode 'ifNot' does not apply to parameter 'f'"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "greater"}]}]}]})",
       "needs a numeric \"threshold\""},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
       "neither conditions nor an exit time"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}, {"name": "B"}]}]})", "'A' is defined twice"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "walk"}, {"name": "B"}]}]})",
       "clip \"walk\" is not in \"clips\""},
      {R"({"parameters": [{"name": "p", "type": "vector"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}]}]})",
       "unknown type 'vector'"},
      {R"({"layers": [{"defaultState": "C", "states": [{"name": "A"}, {"name": "B"}]}]})",
       "\"defaultState\" \"C\" is not a state of the layer; the first is used"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A name of its own keeps each case apart from the documents registered by earlier ones.
    const std::string name = "bad" + std::to_string(n++);
    addController(name, c.json);
    // The capture starts before the animator is made, because the controller is read and checked
    // when setController runs, not when the document is added.
    log::Capture log;
    Animator& a = animator(name);
    EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    EXPECT_EQ(log.lines().size(), 1u) << c.logged;
    // The first case has no layers to play, so the check on B applies just to controllers that
    // were accepted.
    if (a.hasController()) {  // what remains still plays
      a.play("B");
      EXPECT_TRUE(a.currentState().isName("B")) << c.logged;
    }
  }
}

// A failed load is remembered, so the second animator adds no line. Without a controller, play and
// setBool do nothing and log nothing, and currentState returns a state whose valid flag is false,
// which callers must test before they rely on it.
TEST_F(AnimatorTest, MissingControllerLeavesTheAnimatorInert) {
  log::Capture log;
  Animator& a = animator("nowhere");
  Animator& b = animator("nowhere");
  EXPECT_EQ(log.lines().size(), 1u) << "the file is looked for once";
  EXPECT_TRUE(log.contains("animators/nowhere.json: content file not found"));
  a.play("Idle");
  b.setBool("run", true);
  frames(1);
  EXPECT_FALSE(a.hasController());
  EXPECT_FALSE(a.currentState().valid);
  EXPECT_TRUE(a.currentClips().empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimatorTest, SceneFilesAndCopies) {
  world.content().addDocument("scenes/Stage.json", Json::parse(R"({"objects": [
    {"id": 1, "name": "Door", "components": [
      {"type": "Animator", "fields": {"controller": "fighter", "speed": 2, "updateMode": "UnscaledTime"}}]},
    {"id": 2, "name": "Hidden", "active": false, "components": [
      {"type": "Animator", "fields": {"controller": "fighter"}}]}
  ]})"));
  ASSERT_TRUE(world.scenes().loadNow("Stage"));
  Animator* door = world.find("Door")->getComponent<Animator>();
  ASSERT_TRUE(door && door->hasController());
  EXPECT_EQ(door->updateMode, AnimatorUpdateMode::UnscaledTime);
  // Pose is moved off its start on purpose, so that the copy made below can be seen to take the
  // fields (speed 2) but not the play state.
  door->play("Pose", 1);
  frames(1);
  EXPECT_FLOAT_EQ(door->currentState(1).normalizedTime, 0.25f) << "twice the unscaled frame";

  GameObject& copy = world.instantiate(*world.find("Door"));
  Animator* c = copy.getComponent<Animator>();
  ASSERT_TRUE(c && c->hasController());
  EXPECT_TRUE(c->currentState().isName("Idle")) << "a copy starts from the controller's defaults";
  EXPECT_FLOAT_EQ(c->speed, 2);

  GameObject* hidden = world.findByPath("Hidden");
  hidden->setActive(true);
  Animator* h = hidden->getComponent<Animator>();
  // Set after activation, because enabling puts parameters back to their defaults.
  h->setTrigger("hit");
  frames(1);
  EXPECT_TRUE(h->currentState().isName("Punch"))
      << "an object built inactive loads its controller when activated";
}

// Loads the real example content with a world of its own instead of the fixture's. The paths are
// relative, so the test has to run from the directory that holds "content", and directory_iterator
// throws if a folder is absent. The iteration doesn't descend: the "legacy" folder is passed over
// by the extension check and gets its own loop, as its files are clip sets, not controllers. A
// single logged line fails the test.
TEST(AnimatorService, ExampleContentLoadsCleanly) {
  World world{WorldConfig{"content"}};
  world.addSystem<AnimationSystem>(world);
  log::Capture log;
  for (const auto& entry : std::filesystem::directory_iterator("content/animators")) {
    if (entry.path().extension() != ".json") continue;
    auto& a = world.createObject(entry.path().stem().string()).addComponent<Animator>();
    a.setController(entry.path().stem().string());
    EXPECT_TRUE(a.hasController()) << entry.path();
  }
  for (const auto& entry : std::filesystem::directory_iterator("content/animators/legacy"))
    EXPECT_TRUE(world.system<AnimationSystem>()->clipSet(entry.path().stem().string())) << entry.path();
  EXPECT_TRUE(log.lines().empty()) << fmt::format("{}", fmt::join(log.lines(), "\n"));
}

}  // namespace
}  // namespace sd::test
