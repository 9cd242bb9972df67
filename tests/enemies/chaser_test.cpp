// Guards on their waypoint loops, the hand-over to the combat brain and back, and followers.
#include "enemies/chasing.hpp"
#include "enemy_fixture.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/move_to.hpp"

namespace sd::test {
namespace {

// Puts three waypoint triggers, a player and a navigation mesh in one world, and checks how a
// guard moves between following its route and chasing. A test adds guards with guard(), steps the
// world so that they pick up their route, then mostly calls the trigger and mode handlers directly
// instead of waiting for a walk. The guard, its brain and the player act on each other only
// through the shared world, so moving the player or setting the brain's state takes effect at the
// next step. The last test leaves the guards out and checks the trigger callbacks that waypoint
// counting rests on.
struct ChaseWorld : EnemyWorld {
  ChaseWorld() {
    nav.setGeometry({NavBox{{0, -0.5f, 0}, Quat{}, {40, 0.5f, 40}}});
    GameObject& rootsObject = world.createObject("Roots");
    roots = &rootsObject.addComponent<dogsactive>();
    // About 28 units from the origin, where guards are placed, so a brain stays asleep until a
    // test brings the player near.
    hero = &player({-20, 1, -20});
    roots->germanshepherds = &hero->gameObject();
    route = &world.createObject("Route");
    for (int i = 0; i < 3; ++i) {
      GameObject& p = world.createObject("WayPoint" + std::to_string(i));
      p.tag = "WayPoint";
      // The points lie at x = 0, 10 and 20, the nearest 10 units from a new guard, so the first
      // steps don't touch one by accident.
      p.transform().setPosition({10.0f * i, 0, 10});
      p.transform().setParent(&route->transform());
      auto& trigger = p.addComponent<SphereCollider>();
      trigger.isTrigger = true;
      points.push_back(&trigger);
    }
  }
  // A guard with an agent (and a brain when asked) on the route.
  chasing& guard(mode m, other_script script, bool withBrain) {
    GameObject& g = world.createObject("Guard");
    g.transform().setPosition({0, 0, 0});
    g.addComponent<NavMeshAgent>();
    if (withBrain) {
      g.addComponent<CharacterStatus>();
      brain = &g.addComponent<AIsetC>();
    }
    auto& c = g.addComponent<chasing>();
    c.waypoint = route;
    c.modee = m;
    c.script = script;
    return c;
  }

  // Initialized after the EnemyWorld base, whose `world` it needs, and before the constructor
  // body, which sets the geometry.
  Navigation& nav = world.addSystem<Navigation>(world);
  dogsactive* roots;
  CharacterStatus* hero;
  GameObject* route;
  std::vector<Collider*> points;
  AIsetC* brain = nullptr;
};

TEST(Chasing, TheLoopVisitsTheWaypointsInOrderWhicheverIsTouched) {
  ChaseWorld w;
  chasing& c = w.guard(mode::waypoint, other_script::none, false);
  w.step(2);
  EXPECT_EQ(c.lastwaypoint, 2) << "the route's last index";
  EXPECT_EQ(c.currentTarget.get(), &w.points[0]->gameObject());
  std::vector<int> visited;
  // The index starts at 0 and goes up by one per touch, whichever point is touched: 1, 2, then
  // past the last index 2 back to 0, then 1, 2.
  for (int touch : {2, 2, 0, 1, 1}) {
    c.onTriggerEnter(*w.points[static_cast<size_t>(touch)]);
    visited.push_back(c.waypointNum);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2}));
  EXPECT_EQ(c.currentTarget.get(), &w.points[2]->gameObject());
}

TEST(Chasing, AnRpgGuardHandsOverToItsBrainAndResumesItsRouteFromTheFirstWaypoint) {
  ChaseWorld w;
  chasing& c = w.guard(mode::waypoint, other_script::RPG, true);
  w.step(2);
  // Moves the index off 0; otherwise the reset checked at the end would not show.
  c.onTriggerEnter(*w.points[0]);  // on its way to waypoint 1
  ASSERT_EQ(c.waypointNum, 1);
  auto* agent = c.gameObject().getComponent<NavMeshAgent>();

  w.hero->transform().setPosition({3, 1, 0});  // comes near: the brain wakes
  w.step(2);
  EXPECT_EQ(w.brain->followState, AIState::Moving);
  EXPECT_FALSE(agent->enabled()) << "the brain takes over";
  EXPECT_EQ(c.currentTarget.get(), nullptr);

  // Nearly 50 units away, so the brain doesn't wake again in the step that hands control back to
  // the route.
  w.hero->transform().setPosition({-35, 1, -35});
  w.brain->followState = AIState::Idle;  // the brain gave up
  w.step(1);
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(c.waypointNum, 0);
  EXPECT_EQ(c.currentTarget.get(), &w.points[0]->gameObject()) << "the index was reset when it left";
}

TEST(Chasing, LastPointIsSharedByTheRunsChasersAndNotByOtherRuns) {
  ChaseWorld w;
  chasing& a = w.guard(mode::waypoint, other_script::none, false);
  chasing& b = w.guard(mode::waypoint, other_script::none, false);
  w.step(2);
  // Only `a` advances, to 1. It stores that index on leaving, so `b`, itself still at 0, resumes
  // at 1 + 1 = 2.
  a.onTriggerEnter(*w.points[0]);
  a.waypoint_to_chase_norma();
  EXPECT_EQ(a.modee, mode::chase);
  EXPECT_EQ(a.currentTarget.get(), &w.hero->gameObject());
  b.again_to_waypoint_normal();
  EXPECT_EQ(b.waypointNum, 2) << "resumes one past where the other left";
  a.waypointNum = 2;  // leaves again at the last waypoint
  a.waypoint_to_chase_norma();
  a.again_to_waypoint_normal();
  EXPECT_EQ(a.waypointNum, 0) << "one past the last wraps to the first, as the loop does";

  // A second world starts from 0 although the first one last left its route at index 2.
  ChaseWorld other;
  EXPECT_EQ(chasing::lastpoint(other.world), 0);
}

TEST(Chasing, MissingConfigurationIsLoggedAndSkipped) {
  ChaseWorld w;
  log::Capture capture;
  chasing& c = w.guard(mode::waypoint, other_script::none, false);
  // Cleared before the first step, so the guard starts up without a route.
  c.waypoint = nullptr;
  GameObject& lone = w.world.createObject("Lone");
  // This object has no NavMeshAgent, which is what the second message reports.
  lone.addComponent<moveAgent>().target = w.route;
  w.step(2);
  EXPECT_TRUE(capture.contains("Please assign a waypoint"));
  EXPECT_TRUE(capture.contains("agent is empty"));
  c.stopMoving();
  EXPECT_TRUE(capture.contains("reset"));
}

TEST(Chasing, AChasingGuardWalksToThePlayerOnTheMesh) {
  ChaseWorld w;
  chasing& c = w.guard(mode::chase, other_script::none, false);
  w.hero->transform().setPosition({15, 1, -5});
  // About 15.8 units. The player stands still, so the guard must bring its own measured distance
  // below about 10.8 within 150 frames.
  const float start = distance(c.transform().position(), w.hero->transform().position());
  w.seconds(3);
  EXPECT_LT(c.dist, start - 5) << "closes in at the agent's speed";
}

// Sits on the walker, as `chasing` sits on a guard. A repeated enter would matter there, because
// each one advances the waypoint index.
class EnterCounter : public Component {
 public:
  int enters = 0, exits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
};

TEST(Chasing, AWalkerOnItsAgentMeetsAWaypointOnce) {
  ChaseWorld w;
  GameObject& walker = w.world.createObject("Walker");
  walker.transform().setPosition({-10, 0.9f, 0});
  auto& cc = walker.addComponent<CharacterController>();
  cc.radius = 0.4f;
  cc.height = 1.8f;
  auto& agent = walker.addComponent<NavMeshAgent>();
  // Half the capsule's height, so its centre stays at 0.9 while the agent follows a mesh at height
  // 0.
  agent.baseOffset = 0.9f;
  agent.speed = 1.5f;
  auto& counter = walker.addComponent<EnterCounter>();
  GameObject& point = w.world.createObject("Point");
  point.transform().setPosition({0, 0.9f, 0});
  auto& s = point.addComponent<SphereCollider>();
  s.radius = 0.45f;
  s.isTrigger = true;
  w.step(2);
  agent.setDestination({0, 0, 0});
  for (int i = 0; i < 600; ++i) {
    w.step();
    // At 1.5 units a second the 10 units to the point take about 333 frames, so the walker has
    // arrived and is standing in the trigger by now. The remaining 199 frames cover up to about 6
    // units, well beyond the 0.85 of both radii, which gives the one exit.
    if (i == 400) agent.setDestination({0, 0, 10});
  }
  EXPECT_EQ(counter.enters, 1);
  EXPECT_EQ(counter.exits, 1);
}

}  // namespace
}  // namespace sd::test
