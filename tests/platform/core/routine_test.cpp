/*
 * Checks routines, which are coroutines run on behalf of a component, and delayed calls. Sequence
 * holds the routines under test; they write (step, frame) pairs into steps, and the tests read
 * from these which part ran and when. startRoutine runs a routine at once up to its first wait,
 * and world.step(kDt) then moves game time on. Other tests cut routines short by stopping,
 * deactivating, destroying or throwing, and check that the cleanup runs and nothing is left
 * running.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// Records when each step of a two-second sequence ran (in frames).
class Sequence : public Component {
 public:
  std::vector<std::pair<int, uint64_t>> steps;  // (step, frame)
  bool gate = false;

  // The tag tells copies apart: twoSeconds(1) records 11 and 12, twoSeconds(2) records 21 and 22.
  Routine twoSeconds(int tag) {
    steps.push_back({tag * 10 + 1, time().frameCount});
    co_await Wait(2.0);
    steps.push_back({tag * 10 + 2, time().frameCount});
  }
  Routine nextFrames() {
    steps.push_back({1, time().frameCount});
    co_await NextFrame();
    steps.push_back({2, time().frameCount});
    co_await NextFrame();
    steps.push_back({3, time().frameCount});
  }
  Routine gated() {
    // A local of the coroutine lives in its frame, so open is still there each time the wait is
    // tested.
    auto open = [this] { return gate; };
    co_await Until(open);
    steps.push_back({1, time().frameCount});
  }
  Routine inner() {
    co_await Wait(0.5);
    steps.push_back({2, time().frameCount});
  }
  Routine outer() {
    steps.push_back({1, time().frameCount});
    co_await inner();
    steps.push_back({3, time().frameCount});
  }
  int calls = 0;
  void ping() { ++calls; }
  bool held = false;  // raised by holdFlag

  // A guarded one-second step, as the finisher guards its slow motion.
  int cleanups = 0;
  Routine guarded(bool fail) {
    // Declared before guard and so destroyed after it: the callable is alive for as long as the
    // guard is.
    const auto undo = [this] { ++cleanups; };
    const OnCutShort guard(*this, undo);
    steps.push_back({1, time().frameCount});
    co_await Wait(1.0);
    if (fail) throw std::runtime_error("broken step");
    steps.push_back({2, time().frameCount});
  }
  Routine throwing(double after) {
    // With 0 there is no wait, and the throw comes inside startRoutine itself; with more it comes
    // in a later frame.
    if (after > 0) co_await Wait(after);
    throw std::runtime_error("broken at " + std::to_string(after));
  }
  Routine callsThrowing() {
    const auto undo = [this] { ++cleanups; };
    // The cleanup here shows whether a failure in the awaited routine also ends this one as cut
    // short.
    const OnCutShort guard(*this, undo);
    co_await throwing(0.5);
    steps.push_back({99, time().frameCount});  // a failed step ends its caller too
  }
};

// Ten frames make about one second at time scale 1; the frame counts below rest on that.
constexpr float kDt = 0.1f;

// Frame on which a Wait(2) started in frame 1 resumes, at each time scale.
TEST(Routines, WaitUsesScaledGameTime) {
  struct Case {
    float scale;
    uint64_t resumeFrame;  // 0: never within the run
  };
  // The routine starts after frame 1. At scale 1 it is due at 0.1 + 2 = 2.1 s, frame 21; at 0.4 a
  // frame adds 0.04 s, and 0.04 + 2 = 2.04 s is frame 51. The run of 100 frames reaches both.
  for (const Case& c : {Case{1, 21}, Case{0.4f, 51}, Case{0, 0}}) {
    World world;
    auto& s = world.createObject("S").addComponent<Sequence>();
    world.time().timeScale = c.scale;
    world.step(kDt);
    s.startRoutine(s.twoSeconds(0));
    for (int i = 0; i < 100; ++i) world.step(kDt);
    if (c.resumeFrame == 0) {
      EXPECT_EQ(s.steps.size(), 1u) << "time scale 0 holds every scaled wait";
    } else {
      ASSERT_EQ(s.steps.size(), 2u) << "scale " << c.scale;
      // Frame 1 ends at 0.1 s of scaled time (0.04 at 0.4); 2 s later (5 s of real time at 0.4).
      EXPECT_NEAR(static_cast<double>(s.steps[1].second), static_cast<double>(c.resumeFrame), 1.0)
          << "scale " << c.scale;
    }
  }
}

TEST(Routines, StartingAgainRunsAnIndependentCopy) {
  World world;
  auto& s = world.createObject("S").addComponent<Sequence>();
  world.step(kDt);
  s.startRoutine(s.twoSeconds(1));
  for (int i = 0; i < 10; ++i) world.step(kDt);
  s.startRoutine(s.twoSeconds(2));
  // By now the first copy has 1 s left and the second all of its 2 s, so the order is 11, 21, 12,
  // 22.
  for (int i = 0; i < 30; ++i) world.step(kDt);
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].first, 11);
  EXPECT_EQ(s.steps[1].first, 21);
  EXPECT_EQ(s.steps[2].first, 12);
  EXPECT_EQ(s.steps[3].first, 22);
  EXPECT_EQ(s.steps[3].second - s.steps[2].second, 10u) << "the copies are ten frames apart";
}

TEST(Routines, NextFrameAndUntil) {
  World world;
  auto& s = world.createObject("S").addComponent<Sequence>();
  world.step(kDt);
  s.startRoutine(s.nextFrames());
  EXPECT_EQ(s.steps.size(), 1u) << "a routine runs at once up to its first wait";
  world.step(kDt);
  world.step(kDt);
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[1].second, s.steps[0].second + 1);
  EXPECT_EQ(s.steps[2].second, s.steps[0].second + 2);

  s.steps.clear();
  s.startRoutine(s.gated());
  for (int i = 0; i < 5; ++i) world.step(kDt);
  EXPECT_TRUE(s.steps.empty());
  // The condition is tested again as frames go by, so one step is enough once it holds.
  s.gate = true;
  world.step(kDt);
  EXPECT_EQ(s.steps.size(), 1u);
}

TEST(Routines, NestedRoutineRunsAsAStep) {
  World world;
  auto& s = world.createObject("S").addComponent<Sequence>();
  world.step(kDt);
  s.startRoutine(s.outer());
  for (int i = 0; i < 10; ++i) world.step(kDt);
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[1].first, 2);
  EXPECT_EQ(s.steps[2].first, 3);
  EXPECT_EQ(s.steps[2].second, s.steps[1].second)
      << "the outer routine goes on as soon as the inner one ends";
}

TEST(Routines, DeactivationAndDestructionEndThem) {
  World world;
  GameObject& o = world.createObject("S");
  auto& s = o.addComponent<Sequence>();
  world.step(kDt);
  s.startRoutine(s.twoSeconds(0));
  // Off and on again without a frame between: the routine must end at the deactivation and not
  // come back.
  o.setActive(false);
  o.setActive(true);
  for (int i = 0; i < 40; ++i) world.step(kDt);
  EXPECT_EQ(s.steps.size(), 1u) << "deactivating the object ended the routine for good";
  EXPECT_EQ(world.routines().runningCount(), 0u);

  s.setEnabled(false);
  // Two more entries come from this run, 1 and 2, which makes three with the one left by the
  // routine that was ended.
  s.startRoutine(s.twoSeconds(0));
  for (int i = 0; i < 40; ++i) world.step(kDt);
  EXPECT_EQ(s.steps.size(), 3u) << "disabling the component alone does not end its routines";

  s.startRoutine(s.twoSeconds(0));
  // s is freed with its object in the next step, so only the scheduler's count is read afterwards.
  world.destroy(o);
  for (int i = 0; i < 40; ++i) world.step(kDt);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, StartOnInactiveObjectDoesNothingAndSaysSo) {
  World world;
  GameObject& o = world.createObject("S");
  auto& s = o.addComponent<Sequence>();
  o.setActive(false);
  log::Capture capture;
  // Calling twoSeconds(0) only creates the routine; its body has not run, so a refused start
  // leaves steps empty. The id 0 means nothing is running.
  EXPECT_EQ(s.startRoutine(s.twoSeconds(0)), 0u);
  EXPECT_TRUE(s.steps.empty());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("'S'")) << capture.lines()[0];
  EXPECT_TRUE(capture.contains("inactive")) << capture.lines()[0];
}

TEST(Routines, ARoutineCutShortRunsItsCleanup) {
  enum class Cut { None, Stop, Deactivate, DestroyComponent, DestroyObject, Throw };
  struct Case {
    Cut cut;
    const char* name;
  };
  for (const Case& c :
       {Case{Cut::None, "runs to its end"}, Case{Cut::Stop, "stopped"},
        Case{Cut::Deactivate, "object deactivated"}, Case{Cut::DestroyComponent, "owner destroyed"},
        Case{Cut::DestroyObject, "object destroyed"}, Case{Cut::Throw, "throws"}}) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& o = world.createObject("S");
    auto& s = o.addComponent<Sequence>();
    world.step(kDt);
    log::Capture capture;
    const uint32_t id = s.startRoutine(s.guarded(c.cut == Cut::Throw));
    ASSERT_NE(id, 0u);
    // Half of the one-second wait, so each cut meets the routine suspended with its guard in
    // place.
    for (int i = 0; i < 5; ++i) world.step(kDt);
    EXPECT_TRUE(s.isRoutineRunning(id));
    EXPECT_EQ(s.cleanups, 0);

    switch (c.cut) {
      case Cut::Stop:
        s.stopRoutine(id);
        break;
      case Cut::Deactivate:
        o.setActive(false);
        break;
      case Cut::DestroyComponent:
        world.destroy(s);
        break;
      case Cut::DestroyObject:
        world.destroy(o);
        break;
      case Cut::None:
      case Cut::Throw:
        break;
    }
    // s can still be read here after a destroy, as its memory lasts until the end of the frame.
    if (c.cut != Cut::None && c.cut != Cut::Throw) {
      EXPECT_EQ(s.cleanups, 1) << "the cleanup ran before the call that cut the routine returned";
    }
    EXPECT_FALSE(s.isRoutineRunning(id) && c.cut != Cut::None && c.cut != Cut::Throw);
    const int cleanups = s.cleanups;
    // A routine cut short must not add to this count; for the throwing one it stays at 1, since it
    // throws before recording step 2.
    const size_t steps = s.steps.size();
    const bool alive = c.cut != Cut::DestroyComponent && c.cut != Cut::DestroyObject;
    for (int i = 0; i < 10; ++i) world.step(kDt);  // past the one-second wait
    if (!alive) continue;                          // freed at the end of the frame
    EXPECT_FALSE(s.isRoutineRunning(id));
    EXPECT_EQ(s.cleanups, c.cut == Cut::None ? 0 : 1) << "once, and never after an ordinary end";
    EXPECT_EQ(s.steps.size(), c.cut == Cut::None ? 2u : steps);
    EXPECT_EQ(cleanups, c.cut == Cut::None || c.cut == Cut::Throw ? 0 : 1);
    // Only the throw is reported; stopping, deactivating and ending normally write no log line.
    EXPECT_EQ(capture.lines().size(), c.cut == Cut::Throw ? 1u : 0u);
    EXPECT_EQ(world.routines().runningCount(), 0u);
  }
}

TEST(Routines, AHeldFlagFallsWhenItsTimeIsOverOrTheRoutineIsCutShort) {
  enum class Cut { None, Stop, Deactivate };
  struct Case {
    Cut cut;
    const char* name;
  };
  for (const Case& c : {Case{Cut::None, "runs to its end"}, Case{Cut::Stop, "stopped"},
                        Case{Cut::Deactivate, "object deactivated"}}) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& o = world.createObject("S");
    auto& s = o.addComponent<Sequence>();
    world.step(kDt);
    const uint32_t id = s.startRoutine(holdFlag(s, s.held, 0.5));
    EXPECT_TRUE(s.held) << "raised at once";
    for (int i = 0; i < 3; ++i) world.step(kDt);
    EXPECT_TRUE(s.held) << "still within its half second";
    if (c.cut == Cut::Stop) s.stopRoutine(id);
    if (c.cut == Cut::Deactivate) o.setActive(false);
    EXPECT_EQ(s.held, c.cut == Cut::None) << "a cut lowers it at once";
    // In the deactivated case this shows that the ended routine does not return to raise or hold
    // the flag again.
    o.setActive(true);
    for (int i = 0; i < 4; ++i) world.step(kDt);
    EXPECT_FALSE(s.held) << "down after the half second, and it stays down on coming back";
    EXPECT_FALSE(s.isRoutineRunning(id));
  }
}

TEST(Routines, AThrowingRoutineIsLoggedAndTheOthersGoOn) {
  World world;
  GameObject& o = world.createObject("S");
  auto& s = o.addComponent<Sequence>();
  world.step(kDt);
  log::Capture capture;
  EXPECT_EQ(s.startRoutine(s.throwing(0)), 0u) << "thrown in its first run: over at once";
  const uint32_t caller = s.startRoutine(s.callsThrowing());
  const uint32_t other = s.startRoutine(s.twoSeconds(1));
  s.startRoutine(s.throwing(1.0));
  EXPECT_TRUE(s.isRoutineRunning(caller));
  for (int i = 0; i < 25; ++i) world.step(kDt);

  EXPECT_FALSE(s.isRoutineRunning(caller));
  EXPECT_FALSE(s.isRoutineRunning(other));
  EXPECT_EQ(s.cleanups, 1) << "the caller of the failed step was cut short";
  ASSERT_EQ(s.steps.size(), 2u) << "the caller did not go on after its failed step";
  EXPECT_EQ(s.steps[0].first, 11);
  EXPECT_EQ(s.steps[1].first, 12) << "the other routine finished";
  // One line per throw: the failure inside callsThrowing is reported once, not again for its
  // caller.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_TRUE(capture.contains("broken at 0.0")) << capture.lines()[0];
  EXPECT_TRUE(capture.contains("broken at 0.5"));
  EXPECT_TRUE(capture.contains("broken at 1.0"));
  EXPECT_TRUE(capture.contains("'S'"));
  EXPECT_EQ(world.routines().runningCount(), 0u);

  s.steps.clear();
  s.startRoutine(s.nextFrames());
  world.step(kDt);
  world.step(kDt);
  EXPECT_EQ(s.steps.size(), 3u) << "the scheduler runs routines as before";
}

TEST(DelayedCalls, RunAfterScaledSecondsAndDieWithTheirOwner) {
  World world;
  GameObject& o = world.createObject("S");
  auto& s = o.addComponent<Sequence>();
  world.step(kDt);
  s.invoke(&Sequence::ping, 1.0);
  // Changed after the call was made and still obeyed: each frame now adds 0.05 s, so 19 frames
  // reach 0.95 s and 21 reach 1.05 s.
  world.time().timeScale = 0.5f;
  for (int i = 0; i < 19; ++i) world.step(kDt);
  EXPECT_EQ(s.calls, 0);
  for (int i = 0; i < 2; ++i) world.step(kDt);
  EXPECT_EQ(s.calls, 1);

  world.time().timeScale = 1;
  s.invokeRepeating(&Sequence::ping, 0.5, 0.5);
  // 1.6 s with calls at 0.5, 1.0 and 1.5 s: three more on top of the first.
  for (int i = 0; i < 16; ++i) world.step(kDt);
  EXPECT_EQ(s.calls, 4);
  s.cancelInvokes();
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_EQ(s.calls, 4);

  // Due in the second frame from now, but the owner goes at the end of the first.
  s.invoke(&Sequence::ping, 0.2);
  world.destroy(o);
  // The owner is freed at the end of this frame; running its call later would touch freed
  // memory (the sanitizer build catches that).
  for (int i = 0; i < 10; ++i) world.step(kDt);
}

}  // namespace
}  // namespace sd
