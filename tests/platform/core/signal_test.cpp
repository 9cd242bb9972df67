// The one signal type: listeners bound to a component end with it, connections are weak, and a
// routine can wait for the next call.
#include "platform/core/signal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/world.hpp"

namespace sd {
namespace {

constexpr float kDt = 0.1f;

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void onScore(const int& points, const std::string& why) { heard.push_back(why + std::to_string(points)); }

  Routine waitForScore(Signal<int, std::string>& s) {
    heard.push_back("waiting");
    const auto [points, why] = co_await s.next();
    heard.push_back("resumed " + why + std::to_string(points) + " at frame " +
                    std::to_string(time().frameCount));
  }
  Routine waitForPing(Signal<>& s) {
    co_await s.next();
    heard.push_back("pinged");
  }
};

TEST(Signals, AListenerDestroyedBeforeTheSignalFiresIsNotCalled) {
  // Destroyed and freed, destroyed in the frame of the call (not freed yet), or its object
  // deactivated only (still a live listener).
  enum class Fate { Freed, DestroyedThisFrame, Deactivated };
  for (Fate fate : {Fate::Freed, Fate::DestroyedThisFrame, Fate::Deactivated}) {
    World world;
    Signal<int, std::string> scored;
    auto& a = world.createObject("A").addComponent<Listener>();
    auto& b = world.createObject("B").addComponent<Listener>();
    scored.connect(a, &Listener::onScore);
    std::vector<std::string>* bHeard = &b.heard;
    int bCalls = 0;
    scored.connect(b, [&bCalls](const int&, const std::string&) { ++bCalls; });
    world.step(kDt);

    switch (fate) {
      case Fate::Freed:
        world.destroy(b.gameObject());
        world.step(kDt);
        bHeard = nullptr;  // gone
        break;
      case Fate::DestroyedThisFrame:
        world.destroy(b);
        break;
      case Fate::Deactivated:
        b.gameObject().setActive(false);
        break;
    }
    scored(3, "goal");
    EXPECT_EQ(a.heard, std::vector<std::string>{"goal3"});
    EXPECT_EQ(bCalls, fate == Fate::Deactivated ? 1 : 0) << static_cast<int>(fate);
    if (bHeard) {
      EXPECT_TRUE(bHeard->empty());
    }
    world.destroy(a.gameObject());
    EXPECT_EQ(scored.empty(), fate != Fate::Deactivated) << "only listeners whose owner lives are left";
  }
}

TEST(Signals, ListenersJoinFromTheNextCallAndConnectionsAreWeak) {
  Signal<int> s;
  std::vector<std::string> order;
  Connection late, self;
  s.connect([&](const int& v) {
    order.push_back("first" + std::to_string(v));
    if (!late.connected())
      late = s.connect([&](const int& w) { order.push_back("late" + std::to_string(w)); });
  });
  self = s.connect([&](const int& v) {
    order.push_back("once" + std::to_string(v));
    self.disconnect();
  });
  s(1);
  s(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first1", "once1", "first2", "late2"}));
  EXPECT_FALSE(self.connected());

  Connection outlives;
  {
    Signal<int> gone;
    outlives = gone.connect([](const int&) {});
    EXPECT_TRUE(outlives.connected());
  }
  EXPECT_FALSE(outlives.connected());
  outlives.disconnect();  // after the signal is gone: nothing happens
  {
    Signal<int> scoped;
    int calls = 0;
    {
      ScopedConnection c(scoped.connect([&calls](const int&) { ++calls; }));
      scoped(1);
    }
    scoped(2);
    EXPECT_EQ(calls, 1) << "a scoped connection ends when it goes";
    EXPECT_TRUE(scoped.empty());
  }
}

TEST(Signals, ARoutineWaitsForTheNextCallAndLeavesNoListenerWhenCutShort) {
  World world;
  Signal<int, std::string> scored;
  Signal<> ping;
  auto& l = world.createObject("L").addComponent<Listener>();
  world.step(kDt);  // frame 1
  l.startRoutine(l.waitForScore(scored));
  EXPECT_FALSE(scored.empty()) << "the waiting routine listens";
  world.step(kDt);     // frame 2: nothing yet
  scored(7, "win");    // between frames, as a contact or a button would
  scored(8, "later");  // only the first call after the wait began is taken
  world.step(kDt);     // frame 3
  EXPECT_EQ(l.heard, (std::vector<std::string>{"waiting", "resumed win7 at frame 3"}));
  EXPECT_TRUE(scored.empty()) << "the wait disconnected when it resumed";

  // Cut short by deactivation while waiting: the wait's listener goes with the routine.
  l.startRoutine(l.waitForPing(ping));
  EXPECT_FALSE(ping.empty());
  l.gameObject().setActive(false);
  world.step(kDt);
  EXPECT_TRUE(ping.empty());
  ping();
  l.gameObject().setActive(true);
  world.step(kDt);
  EXPECT_EQ(l.heard.size(), 2u) << "the cut routine never resumes";
}

}  // namespace
}  // namespace sd
