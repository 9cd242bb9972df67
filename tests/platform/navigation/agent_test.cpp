/*
 * Walks navigation agents through small worlds built from solid boxes and checks where they go,
 * where they stop and what they refuse. A test gives the fixture its boxes, adds an agent and sets
 * a goal; that call only queues a path search, which is served while the world steps. The
 * fixture's run() then steps frame by frame, and its callback both checks the agent and returns
 * false to end the walk. The usual sign of rest is a zero velocity with no search pending. Counts
 * of frames stand for time at 60 a second, so 600 frames are 10 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "nav_fixture.hpp"
#include "platform/core/log.hpp"

namespace sd {
namespace {

using test::box;
using test::flat;
using test::floorBox;
using test::insideFootprint;
using test::NavWorld;

// One obstacle on the straight line from start to goal; the name becomes the suffix of the
// generated test's name.
struct ObstacleCase {
  const char* name;
  NavBox obstacle;
};

class AroundObstacle : public testing::TestWithParam<ObstacleCase> {};

// Start and goal both lie on z = 0 with the obstacle centred between them, so a straight walk
// would enter its footprint. The sideways distance is recorded to prove that a detour took place.
TEST_P(AroundObstacle, WalksAroundItAndStopsAtTheGoal) {
  const NavBox obstacle = GetParam().obstacle;
  NavWorld w({floorBox(), obstacle});
  const Vec3 goal{7, 0, 0};
  NavMeshAgent& agent = w.agent({-7, 0, 0});
  agent.stoppingDistance = 0.5f;

  ASSERT_TRUE(agent.setDestination(goal));
  EXPECT_TRUE(agent.pathPending()) << "the search is served in the frame update";
  // No length is known before the search has run, so the distance reads as infinite. Code that
  // compares it with the stopping distance therefore cannot mistake a waiting agent for an arrived
  // one.
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));

  float widest = 0;
  int facingFrames = 0, movingFrames = 0;
  bool arrived = false;
  w.run(900, [&] {
    const Vec3 p = agent.transform().position();
    EXPECT_FALSE(insideFootprint(obstacle, p)) << "walked through the obstacle at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0, 0.15f) << "stays on the floor";
    widest = std::max(widest, std::abs(p.z));
    const Vec3 v = agent.velocity();
    // Slow frames are left out, since direction says little near a standstill. A dot product above
    // 0.9 means the agent faces within about 26 degrees of its motion.
    if (v.length() > 1.0f) {
      ++movingFrames;
      if (dot(agent.transform().forward(), v.normalized()) > 0.9f) ++facingFrames;
    }
    // Velocity alone is not enough: an agent still waiting for its path can be at rest too.
    // Returning false on arrival ends run() early, so the limit of 900 frames is used up only on
    // failure.
    arrived = !agent.pathPending() && agent.velocity() == Vec3::zero();
    return !arrived;
  });

  ASSERT_TRUE(arrived) << "still walking after 15 s";
  EXPECT_GT(widest, 2.0f) << "the path bends around the obstacle";
  // The agent halts short of the goal by design: with a stopping distance of 0.5 it may rest up to
  // 0.55 m away, measured on the ground plane.
  EXPECT_LE(flat(agent.transform().position(), goal), agent.stoppingDistance + 0.05f);
  // Arrival does not drop the path, so hasPath() cannot serve as a test for "still walking".
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
  EXPECT_GT(facingFrames, movingFrames * 3 / 4) << "turns to face its motion";

  // Compared exactly after another half second, so even a slow drift around the stopping point
  // would fail.
  const Vec3 rest = agent.transform().position();
  w.run(30);
  EXPECT_EQ(agent.transform().position(), rest) << "an arrived agent stays";
  EXPECT_EQ(agent.velocity(), Vec3::zero());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, AroundObstacle,
                         testing::Values(ObstacleCase{"wall", box({0, 1, 0}, {0.5f, 1, 4})},
                                         ObstacleCase{"turned_block", box({0, 1, 0}, {2, 1, 2}, 45)},
                                         ObstacleCase{"low_box", box({0, 0.5f, 0}, {1, 0.5f, 4})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AgentGoals, UnreachableGoalLeadsToTheNearestReachablePoint) {
  // Two floors with a 4 m gap: the goal's island cannot be reached.
  NavWorld w({box({-5, -0.5f, 0}, {5, 0.5f, 5}), box({7, -0.5f, 0}, {3, 0.5f, 5})});
  // The first floor spans x from -10 to 0 and the second from 4 to 10. The goal at x = 7 lies on
  // the second, yet setDestination accepts it because there is mesh at that spot; that it cannot
  // be reached shows only in the search.
  NavMeshAgent& agent = w.agent({-8, 0, 0});
  ASSERT_TRUE(agent.setDestination({7, 0, 0}));
  w.run(600, [&] { return agent.pathPending() || agent.velocity() != Vec3::zero(); });

  const Vec3 p = agent.transform().position();
  // The floor ends at x = 0 and the mesh keeps the agent's centre 0.5 m inside the edge, which
  // gives -0.5.
  EXPECT_NEAR(p.x, -0.5f, 0.3f) << "the edge of its own floor, one radius in";
  EXPECT_NEAR(p.z, 0, 0.3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), Vec3::zero());
  // After the search destination() no longer returns the point asked for, x = 7, but the end of
  // the path that was found.
  EXPECT_LT(flat(agent.destination(), p), 0.05f) << "the destination is the reachable point";
}

// The parameter is the tower's yaw in degrees, so carving is tried both along the axes and at a
// slant.
class SolidInside : public testing::TestWithParam<float> {};

TEST_P(SolidInside, IsNotGround) {
  // Recast sees open floor under a tall box; the builder must carve it away.
  const NavBox tower = box({4, 3, 0}, {2, 3, 2}, GetParam());
  NavWorld w({floorBox(), tower});
  NavMeshAgent& agent = w.agent({-6, 0, 0});
  // The offset is turned with the tower, so the point stays 0.8 m behind the same wall at any yaw:
  // 2 m of half width less 1.2 m. At yaw 0 it is x = 2.8, with the wall at x = 2. The height is
  // then set to the floor's, as the tower's centre is 3 m up.
  Vec3 nearWall = tower.center + tower.rotation * Vec3{-1.2f, 0, 0};
  nearWall.y = 0;
  ASSERT_TRUE(agent.warp(nearWall)) << "0.8 m inside a wall: the floor outside is near";
  EXPECT_FALSE(insideFootprint(tower, agent.transform().position()));

  // Back to open floor first, so that the next part tests a walk towards the tower and not the
  // place where the last warp ended.
  ASSERT_TRUE(agent.warp({-6, 0, 0}));
  ASSERT_TRUE(agent.setDestination({4, 0, 0}));
  w.run(600, [&] { return agent.pathPending() || agent.velocity() != Vec3::zero(); });
  EXPECT_FALSE(insideFootprint(tower, agent.destination()));
  // The goal is the tower's own centre. The bound adds the half width of 2 m, the agent's radius
  // of 0.5 m and 0.3 m of slack.
  EXPECT_LT(flat(agent.transform().position(), {4, 0, 0}), 2.0f + 0.5f + 0.3f) << "at the tower's foot";

  // The tower's top is walkable ground of its own.
  ASSERT_TRUE(agent.warp({4, 6, 0}));
  // The centre at 3 m plus a half height of 3 m puts the top at 6 m. The warp must keep to that
  // level and not snap to the floor below.
  EXPECT_NEAR(agent.transform().position().y, 6, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Yaws, SolidInside, testing::Values(0.0f, 30.0f), [](const auto& info) {
  // The cast to int keeps the decimal point out, which gtest does not allow in a test name. Two
  // yaws with the same whole part would get the same name.
  return "yaw" + std::to_string(static_cast<int>(info.param));
});

// The floor ends at z = 12, so the goal is 48 m from any mesh. Such a goal is turned down in the
// call itself and leaves no search behind, unlike one that lies on a separate floor.
TEST(AgentGoals, NoMeshNearTheGoalRefusesIt) {
  NavWorld w({floorBox()});
  NavMeshAgent& agent = w.agent({-6, 0, 0});
  EXPECT_FALSE(agent.setDestination({0, 0, 60}));
  w.run(30);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LT(flat(agent.transform().position(), {-6, 0, 0}), 1e-3f);
}

// A way to hold an agent still and the way to let it go. keepsPath says whether the agent still
// has a path right after release or must be given its goal again.
struct HoldCase {
  const char* name;
  void (*hold)(NavMeshAgent&);
  void (*release)(NavMeshAgent&);
  bool keepsPath;
};

class HeldAgent : public testing::TestWithParam<HoldCase> {};

TEST_P(HeldAgent, DoesNotMoveWhileHeld) {
  NavWorld w({floorBox()});
  NavMeshAgent& agent = w.agent({-8, 0, 0});
  const Vec3 goal{8, 0, 0};
  ASSERT_TRUE(agent.setDestination(goal));
  w.run(30);
  ASSERT_GT(agent.transform().position().x, -8 + 0.5f) << "walking before it is held";

  GetParam().hold(agent);
  w.run(1);
  // The reference position is taken one frame after the hold, so the 60 frames that follow are
  // compared with a settled state.
  const Vec3 held = agent.transform().position();
  w.run(60);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_EQ(agent.velocity(), Vec3::zero());
  // The name is a plain char pointer; making one side a std::string compares the text and not the
  // addresses.
  if (GetParam().name == std::string("disabled")) {
    EXPECT_FALSE(agent.setDestination(goal));
  }
  if (GetParam().name == std::string("stopped")) {
    EXPECT_TRUE(agent.setDestination(goal));
    // These frames also let the new search be served, so the stopped agent has a path to keep when
    // it is released.
    w.run(10);
    EXPECT_EQ(agent.transform().position(), held) << "a stopped agent keeps still with a goal";
  }

  GetParam().release(agent);
  // Checked before another step, so it shows what the hold itself left behind and not the result
  // of a later search.
  EXPECT_EQ(agent.hasPath(), GetParam().keepsPath);
  if (!GetParam().keepsPath) {
    ASSERT_TRUE(agent.setDestination(goal));
  }
  w.run(600, [&] { return agent.pathPending() || agent.velocity() != Vec3::zero(); });
  EXPECT_LT(flat(agent.transform().position(), goal), 0.05f) << "walks on once released";
}

// The reset case has nothing to undo: its release is empty, and the new goal set afterwards gets
// the agent moving again.
INSTANTIATE_TEST_SUITE_P(Holds, HeldAgent,
                         testing::Values(HoldCase{"stopped", [](NavMeshAgent& a) { a.isStopped = true; },
                                                  [](NavMeshAgent& a) { a.isStopped = false; }, true},
                                         HoldCase{"disabled", [](NavMeshAgent& a) { a.setEnabled(false); },
                                                  [](NavMeshAgent& a) { a.setEnabled(true); }, false},
                                         HoldCase{"reset", [](NavMeshAgent& a) { a.resetPath(); },
                                                  [](NavMeshAgent&) {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two ways to displace an agent: through its own warp, or by writing the transform behind its
// back. Both must have the same effect.
struct MoveCase {
  const char* name;
  bool (*move)(NavMeshAgent&, Vec3);
};

class Teleport : public testing::TestWithParam<MoveCase> {};

TEST_P(Teleport, JumpsAndWalksOnFromThere) {
  // A wall splits the floor; the jump lands on the goal's side, so no walk around is needed.
  const NavBox wall = box({0, 1, 0}, {0.5f, 1, 12});
  NavWorld w({floorBox(), wall});
  NavMeshAgent& agent = w.agent({-8, 0, 0});
  const Vec3 goal{8, 0, 3};
  ASSERT_TRUE(agent.setDestination(goal));
  w.run(10);

  // No goal is set after the jump. The wall is as long as the floor, so the first search could not
  // reach the far side; arriving there shows that the agent remembers the goal asked for and
  // searches again from its new place.
  ASSERT_TRUE(GetParam().move(agent, {4, 0, 3}));
  int frames = w.run(600, [&] {
    EXPECT_GT(agent.transform().position().x, 0.5f) << "never back across the wall";
    return agent.pathPending() || agent.velocity() != Vec3::zero();
  });
  // run() returns the frame on which the agent came to rest, or 600 if it never did. Fewer than
  // 120 frames means 4 m in under 2 s.
  EXPECT_LT(frames, 120) << "4 m at walking speed";
  EXPECT_LT(flat(agent.transform().position(), goal), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Moves, Teleport,
                         testing::Values(MoveCase{"warp", [](NavMeshAgent& a, Vec3 p) { return a.warp(p); }},
                                         MoveCase{"transform",
                                                  [](NavMeshAgent& a, Vec3 p) {
                                                    // Setting the position gives no verdict to pass on,
                                                    // so this case reports success itself.
                                                    a.transform().setPosition(p);
                                                    return true;
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes thrown far off by content (near the float limit, a size of 1e30, a place or a turn of
// NaN, 1e9 m away) are left out of the mesh with one line; the floor still carries the agent to
// its goal.
TEST(AgentMesh, BoxesBeyondReachAreLeftOutAndTheRestIsWalkable) {
  // The capture has to exist before the world, or messages logged while the geometry is taken in
  // would be missed.
  log::Capture logged;
  // Ordered comparisons with NaN are false, so a NaN box needs its own cases beside the merely
  // distant ones: one in the place, one in the rotation.
  const float nan = std::nanf("");
  NavWorld w({floorBox(), box({3e38f, 0, 0}, {1, 1, 1}), box({0, 0, 0}, {1e30f, 1, 1e30f}),
              box({nan, 0, 0}, {1, 1, 1}), NavBox{{0, 0, 0}, {nan, 0, 0, 1}, {1, 1, 1}},
              box({1e9f, 0, 1e9f}, {1, 1, 1})});
  NavMeshAgent& agent = w.agent({-6, 0, -6});
  ASSERT_TRUE(agent.setDestination({6, 0, 6}));
  w.run(600, [&] { return flat(agent.transform().position(), {6, 0, 6}) > 0.1f; });
  EXPECT_LT(flat(agent.transform().position(), {6, 0, 6}), 0.1f);
  EXPECT_TRUE(logged.contains("navigation mesh: 5 of 6 static boxes reach past 2000 m from the origin"));
  // Five rejected boxes share a single error, so bad content cannot flood the log.
  EXPECT_EQ(logged.errors().size(), 1u);
}

TEST(AgentPlacement, WarpOffTheMeshFailsAndTheAgentStays) {
  NavWorld w({floorBox()});
  NavMeshAgent& agent = w.agent({-6, 0, 0});
  w.run(1);
  log::Capture capture;
  // The floor ends at z = 12, which leaves this point 28 m off the mesh. A failed warp must leave
  // the transform alone as well as return false.
  EXPECT_FALSE(agent.warp({0, 0, 40}));
  EXPECT_LT(flat(agent.transform().position(), {-6, 0, 0}), 1e-3f);
  EXPECT_TRUE(capture.contains("'Walker': NavMeshAgent is not near the navigation mesh"));
}

TEST(AgentPlacement, WithoutTheServiceTheAgentSaysSoAndStays) {
  World world;
  // Set up before the component is added, because the complaint is expected from addComponent
  // itself, before any step.
  log::Capture capture;
  GameObject& o = world.createObject("Lonely");
  NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
  EXPECT_TRUE(capture.contains("'Lonely': NavMeshAgent needs the navigation service"));
  EXPECT_FALSE(agent.setDestination({1, 0, 0}));
  world.step(test::kDt);
  EXPECT_EQ(o.transform().position(), Vec3::zero());
}

// With both writes off, the transform belongs to the caller while the agent goes on simulating;
// nextPosition() is then the way to read where it is.
TEST(AgentUpdates, PositionAndRotationWritesCanBeTurnedOff) {
  NavWorld w({floorBox()});
  NavMeshAgent& agent = w.agent({-4, 0, 0});
  agent.updatePosition = false;
  agent.updateRotation = false;
  const Quat facing = Quat::euler(0, 180, 0);
  // Turned away from the walk on purpose: the goal lies diagonally ahead, so any rotation written
  // by the agent would show.
  agent.transform().setRotation(facing);
  ASSERT_TRUE(agent.setDestination({4, 0, 4}));
  w.run(60);
  EXPECT_EQ(agent.transform().position(), Vec3(-4, 0, 0));
  EXPECT_EQ(agent.transform().rotation(), facing);
  EXPECT_GT(agent.nextPosition().x, -3.0f) << "the agent itself walks on";
}

TEST(AgentMesh, RebuiltGeometryIsAvoidedMidWalk) {
  NavWorld w({floorBox()});
  NavMeshAgent& agent = w.agent({-8, 0, 0});
  const Vec3 goal{8, 0, 0};
  ASSERT_TRUE(agent.setDestination(goal));
  w.run(20);
  const NavBox wall = box({2, 1, 0}, {0.5f, 1, 5});
  // The list is the full geometry, so the floor is passed again. No goal is set afterwards: the
  // agent must drop its straight path and find a way round by itself.
  w.nav.setGeometry({floorBox(), wall});
  w.run(900, [&] {
    EXPECT_FALSE(insideFootprint(wall, agent.transform().position()));
    return agent.pathPending() || agent.velocity() != Vec3::zero();
  });
  EXPECT_LT(flat(agent.transform().position(), goal), 0.05f);
}

TEST(AgentGoals, MovingGoalIsFollowed) {
  NavWorld w({floorBox(), box({0, 1, 0}, {0.5f, 1, 4})});
  NavMeshAgent& agent = w.agent({-7, 0, 0});
  agent.stoppingDistance = 1.0f;
  // The goal circles the far side of the wall; the agent asks for it anew every frame.
  float t = 0;
  Vec3 goal;
  w.run(600, [&] {
    t += test::kDt;
    // A circle of radius 2 around x = 6, travelled at one radian per second, so the goal moves at
    // 2 m/s and x stays between 4 and 8, beyond the wall.
    goal = {6 + 2 * std::cos(t), 0, 2 * std::sin(t)};
    EXPECT_TRUE(agent.setDestination(goal));
    EXPECT_FALSE(insideFootprint(box({0, 1, 0}, {0.5f, 1, 4}), agent.transform().position()));
    // Never ends early: a new goal each frame must not keep the agent from making headway over the
    // full 10 s.
    return true;
  });
  EXPECT_LT(flat(agent.transform().position(), goal), agent.stoppingDistance + 1.0f)
      << "keeps up with its goal";
}

TEST(AgentCrowd, SearchesBeyondTheBudgetWaitForLaterFrames) {
  NavWorld w({floorBox()});
  w.nav.searchesPerFrame = 8;
  std::vector<NavMeshAgent*> agents;
  // Starts lie 1 m apart from z = -9.5 to 9.5, and each goal is 16 m straight ahead, so the lanes
  // run side by side and do not cross.
  for (int i = 0; i < 20; ++i) agents.push_back(&w.agent({-8, 0, -9.5f + i}));
  for (auto* a : agents) ASSERT_TRUE(a->setDestination(a->transform().position() + Vec3{16, 0, 0}));
  auto pending = [&] {
    return std::count_if(agents.begin(), agents.end(), [](auto* a) { return a->pathPending(); });
  };
  w.run(1);
  // One frame serves 8 of the 20 searches and leaves 12; the next leaves 4, and the third clears
  // them.
  EXPECT_EQ(pending(), 12);
  w.run(2);
  EXPECT_EQ(pending(), 0);
  w.run(600, [&] {
    return std::any_of(agents.begin(), agents.end(), [](auto* a) { return a->velocity() != Vec3::zero(); });
  });
  for (auto* a : agents) EXPECT_NEAR(a->transform().position().x, 8, 0.05f);
}

}  // namespace
}  // namespace sd
