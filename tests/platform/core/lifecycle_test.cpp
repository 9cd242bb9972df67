/*
 * Checks when components get their moments and when destroyed objects go. The ordering tests hang
 * Recorders on objects, drive the world by hand with step() and compare the shared log with the
 * entries they expect. Calls such as addComponent, setActive and setEnabled log at once, while
 * start, the frame moments and the callbacks of a destroyed object wait for a step. Logs are
 * therefore cleared between phases, and a frame is often stepped first to get awake and start out
 * of the way.
 */
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "recorder.hpp"

namespace sd {
namespace {

using test::Recorder;
using Log = std::vector<std::string>;

// One frame of this length at time scale 1 runs one fixed step, so fixedUpdate appears once per
// step() in the expected logs.
constexpr float kDt = 1.0f / 60.0f;

// On an active object the log already holds awake and onEnable when this returns, so a test that
// cares only about later moments clears it afterwards.
Recorder& addRecorder(GameObject& o, Log& log, std::string label) {
  return o.addComponent<Recorder>(&log, std::move(label));
}

TEST(Lifecycle, MomentsOfTheFirstFramesComeInOrder) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& o = world.createObject("A");
  addRecorder(o, log, "a");
  EXPECT_EQ(log, (Log{"a:awake", "a:onEnable"})) << "awake and onEnable run inside addComponent";
  log.clear();
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate", "a:onGUI"}));
  log.clear();
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:fixedUpdate", "a:update", "a:lateUpdate", "a:onGUI"}));
}

TEST(Lifecycle, ObjectsRunInCreationOrder) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  addRecorder(world.createObject("A"), log, "a");
  addRecorder(world.createObject("B"), log, "b");
  world.step(kDt);
  log.clear();
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate",
                      "b:lateUpdate", "a:onGUI", "b:onGUI"}));
}

TEST(Lifecycle, ActivationChanges) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& parent = world.createObject("P");
  GameObject& child = world.createObject("C");
  child.transform().setParent(&parent.transform());
  parent.setActive(false);
  // The child's own flag is still set here; the inactive parent alone keeps the component from
  // waking.
  addRecorder(child, log, "c");
  EXPECT_TRUE(log.empty()) << "a component on an inactive object sleeps until it is activated";
  world.step(kDt);
  EXPECT_TRUE(log.empty());

  parent.setActive(true);
  EXPECT_EQ(log, (Log{"c:awake", "c:onEnable"}));
  log.clear();
  // No frame ran since the activation, so start has not come yet; it is still owed when the object
  // wakes again, and appears in the first frame after that.
  parent.setActive(false);
  EXPECT_EQ(log, (Log{"c:onDisable"}));
  log.clear();
  parent.setActive(true);
  world.step(kDt);
  EXPECT_EQ(log, (Log{"c:onEnable", "c:start", "c:fixedUpdate", "c:update", "c:lateUpdate", "c:onGUI"}))
      << "awake only once; start before the first update";
  log.clear();
  child.setActive(false);
  world.step(kDt);
  EXPECT_EQ(log, (Log{"c:onDisable"})) << "an inactive object gets no frame moments";
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& o = world.createObject("A");
  Recorder& r = addRecorder(o, log, "a");
  // awake and onEnable have already run inside addComponent, so disabling now only adds onDisable;
  // start waits through the frame below because the component is off.
  r.setEnabled(false);
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:awake", "a:onEnable", "a:onDisable"}));
  log.clear();
  r.setEnabled(true);
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:onEnable", "a:start", "a:fixedUpdate", "a:update", "a:lateUpdate", "a:onGUI"}));
}

TEST(Lifecycle, ParentingUnderAnInactiveObjectDeactivates) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& hidden = world.createObject("Hidden");
  hidden.setActive(false);
  GameObject& o = world.createObject("A");
  addRecorder(o, log, "a");
  log.clear();
  o.transform().setParent(&hidden.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(log, (Log{"a:onDisable"}));
}

TEST(Lifecycle, DestructionHappensAtTheEndOfTheFrame) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& parent = world.createObject("P");
  GameObject& child = world.createObject("C");
  child.transform().setParent(&parent.transform());
  addRecorder(parent, log, "p");
  addRecorder(child, log, "c");
  world.step(kDt);
  log.clear();

  Handle<GameObject> hp = &parent, hc = &child;
  // Copied before the destruction, so the comparison below tests two handles that both read empty
  // yet still name the same object.
  const Handle<GameObject> copy = hp;
  world.destroy(parent);
  EXPECT_FALSE(hp) << "handles read empty at once";
  EXPECT_FALSE(hc) << "children go with their parent";
  EXPECT_EQ(hp, copy) << "a destroyed object stays comparable";
  EXPECT_EQ(hp, &parent);
  EXPECT_EQ(parent.name, "P") << "the memory lives until the end of the frame";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.find("P"), nullptr);

  world.step(kDt);
  EXPECT_EQ(log, (Log{"p:onDisable", "p:onDestroy", "c:onDisable", "c:onDestroy"}))
      << "no frame moments for destroyed objects, then onDisable/onDestroy at the end of the frame";
  EXPECT_TRUE(world.objects().empty());
}

TEST(Lifecycle, AChildGivenToADoomedObjectGoesWithItAtTheEndOfTheFrame) {
  // A blow that kills its victim and then lights a fire on it, in the same frame.
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& victim = world.createObject("Victim");
  GameObject& fire = world.createObject("Fire");
  GameObject& spark = world.createObject("Spark");
  GameObject& kept = world.createObject("Kept");
  addRecorder(fire, log, "fire");
  world.step(kDt);
  log.clear();

  world.destroy(victim);
  // The victim is already marked for destruction, so destroy() never saw this child; the end of
  // the frame has to gather the children present then.
  fire.transform().setParent(&victim.transform());
  GameObject& copy = world.instantiate(spark, {1, 0, 0}, {}, &victim.transform());
  kept.transform().setParent(&victim.transform());
  kept.transform().setParent(nullptr);  // taken back out before the frame ends
  const Handle<GameObject> hf = &fire, hc = &copy, hk = &kept;
  world.step(kDt);
  EXPECT_FALSE(hf);
  EXPECT_FALSE(hc);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"fire:onDisable", "fire:onDestroy"}))
      << "it lives out the frame it was given in";
  ASSERT_TRUE(hk);
  EXPECT_EQ(kept.transform().parent(), nullptr);
  // Of five objects, the victim, the fire and the copied spark are gone; the spark that served as
  // the model was never under the victim.
  EXPECT_EQ(world.objects().size(), 2u) << "Spark and Kept";
  world.step(kDt);
}
TEST(Lifecycle, DelayedDestructionFollowsScaledTime) {
  World world;
  GameObject& o = world.createObject("A");
  Handle<GameObject> h = &o;
  world.destroy(o, 1.0);
  world.time().timeScale = 0.5f;
  // Each step adds 0.02 * 0.5 = 0.01 s of game time, so 100 steps come to the 1 s delay and the
  // object goes in the 101st.
  for (int i = 0; i < 100; ++i) world.step(0.02f);  // 1 s of game time after 100 frames
  EXPECT_TRUE(h) << "still there: 2 s of host time at scale 0.5 is 1 s of game time only at the end";
  world.step(0.02f);
  EXPECT_FALSE(h);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& o = world.createObject("A");
  Recorder& r = addRecorder(o, log, "a");
  world.step(kDt);
  log.clear();
  world.destroy(r);
  EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
  world.step(kDt);
  EXPECT_EQ(log, (Log{"a:onDisable", "a:onDestroy"}));
  EXPECT_TRUE(o.components().empty());
  EXPECT_NE(world.find("A"), nullptr);
}

// A component that destroys another object from its update and adds a component to a third.
class Saboteur : public Component {
 public:
  Handle<GameObject> victim;
  Handle<GameObject> host;
  Log* log = nullptr;

 protected:
  void update() override {
    if (auto* v = victim.get()) world().destroy(*v);
    if (auto* h = host.get()) {
      h->addComponent<Recorder>(log, "late");
      host.reset();
    }
  }
};

TEST(Lifecycle, ChangesDuringUpdateAreSafe) {
  Log log;  // outlives the world, whose end still reports onDisable/onDestroy
  World world;
  GameObject& a = world.createObject("A");
  GameObject& b = world.createObject("B");
  GameObject& c = world.createObject("C");
  // A was created first, so its update runs before b's and the destruction is in time to stop it.
  // b's fixedUpdate comes earlier in the frame, which is why only update is counted.
  auto& s = a.addComponent<Saboteur>();
  s.victim = &b;
  s.host = &c;
  s.log = &log;
  addRecorder(b, log, "b");
  world.step(kDt);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:update"), 0) << "b was destroyed before its update";
  EXPECT_NE(std::find(log.begin(), log.end(), "late:awake"), log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), "late:update"), 0)
      << "a component added mid-frame starts next frame";
  // b's onDisable and onDestroy went into the log at the end of the last frame; with them cleared,
  // late's start must be the first entry.
  log.clear();
  world.step(kDt);
  EXPECT_EQ(log.front(), "late:start");
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  struct Case {
    float dt, scale;
    int frames, expectedSteps;
  };
  // A fixed step is 1/60 s of game time. The 1/30 s frames each hold two, so 30 frames give 60; at
  // scale 0.5 the 60 frames cover half a second and give 30; at scale 0 no game time passes and
  // none run.
  for (const Case& c : {Case{1 / 60.0f, 1, 60, 60}, Case{1 / 30.0f, 1, 30, 60}, Case{1 / 60.0f, 0.5f, 60, 30},
                        Case{1 / 60.0f, 0, 60, 0}}) {
    Log log;
    World world;
    addRecorder(world.createObject("A"), log, "a");
    world.time().timeScale = c.scale;
    for (int i = 0; i < c.frames; ++i) world.step(c.dt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixedUpdate"), c.expectedSteps)
        << "dt " << c.dt << " scale " << c.scale;
  }
}

}  // namespace
}  // namespace sd
