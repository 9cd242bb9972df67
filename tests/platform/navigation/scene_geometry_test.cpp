/*
 * Loads scenes from content and checks which of their box colliders shape the navigation mesh, and
 * that the mesh follows when a scene is loaded or unloaded. The yard looks up one walker and one
 * box per lane and derives goals 16 m along x. A test sends all walkers off, then steps the world
 * until none is moving or waiting for a path. Walkers that pass through a box, go round it or halt
 * before it reveal what the mesh contains.
 */
#include <gtest/gtest.h>

#include <array>

#include "nav_fixture.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/physics/collider.hpp"

namespace sd {
namespace {

using test::flat;
using test::insideFootprint;

// Four lanes across the yard, each with one box on it: a trigger, a crate that physics moves,
// a static wall and a kinematic door; a disabled fence crosses all of them.
struct Lane {
  const char* walker;
  const char* box;
  // True when the box must be cut out of the mesh, so that the walker has to go round it.
  bool blocks;
};
constexpr std::array<Lane, 4> kLanes{{
    {"ByTrigger", "Trigger", false},
    {"ByCrate", "Crate", false},
    {"ByWall", "Wall", true},
    {"ByDoor", "Door", true},
}};

struct Yard {
  // Members are initialised in the order they are declared, so the world has to stand before the
  // navigation system that is added to it.
  World world{WorldConfig{"tests/fixtures/navigation/content"}};
  Navigation& nav = world.addSystem<Navigation>(world);
  std::array<NavMeshAgent*, 4> agents{};
  std::array<NavBox, 4> boxes{};
  std::array<Vec3, 4> goals{};

  Yard() {
    EXPECT_TRUE(world.scenes().loadNow("Yard"));
    for (size_t i = 0; i < kLanes.size(); ++i) {
      GameObject* walker = world.find(std::string("Lanes/") + kLanes[i].walker);
      GameObject* box = world.find(kLanes[i].box);
      EXPECT_TRUE(walker && box);
      agents[i] = walker->getComponent<NavMeshAgent>();
      const auto* collider = box->getComponent<BoxCollider>();
      // A collider stores its full size while NavBox takes half extents, hence the 0.5.
      boxes[i] = {box->transform().position(), box->transform().rotation(), collider->size * 0.5f};
      goals[i] = walker->transform().position() + Vec3{16, 0, 0};
    }
  }
  bool anyWalking() const {
    for (auto* a : agents)
      if (a->pathPending() || a->velocity() != Vec3::zero()) return true;
    return false;
  }
  void sendAll() {
    for (size_t i = 0; i < agents.size(); ++i) EXPECT_TRUE(agents[i]->setDestination(goals[i]));
  }
  // Returns the number of frames used. The callback runs before the check for rest, so it also
  // sees the last frame.
  int walk(
      int frames, const std::function<void()>& each = [] {}) {
    for (int i = 1; i <= frames; ++i) {
      world.step(test::kDt);
      each();
      if (!anyWalking()) return i;
    }
    return frames;
  }
};

TEST(SceneGeometry, OnlySolidStaticBoxesStandInTheWay) {
  Yard yard;
  const Vec3 start = yard.agents[0]->transform().position();
  yard.sendAll();
  // Tested before any frame has run, so walking cannot explain a shift.
  EXPECT_LT(flat(yard.agents[0]->transform().position(), start), 0.05f)
      << "a walker's own box collider leaves no hole under it";
  // Each flag stays set once its walker has been inside the box, since by the end of the walk it
  // has long left it again.
  std::array<bool, 4> crossed{};
  yard.walk(900, [&] {
    for (size_t i = 0; i < kLanes.size(); ++i)
      crossed[i] = crossed[i] || insideFootprint(yard.boxes[i], yard.agents[i]->transform().position());
  });
  for (size_t i = 0; i < kLanes.size(); ++i) {
    SCOPED_TRACE(kLanes[i].walker);
    EXPECT_EQ(crossed[i], !kLanes[i].blocks) << "walked through " << kLanes[i].box;
    EXPECT_LT(flat(yard.agents[i]->transform().position(), yard.goals[i]), 0.05f)
        << "arrived past the disabled fence";
  }
}

TEST(SceneGeometry, LoadingAndUnloadingAScenesBoxesReshapesTheMesh) {
  Yard yard;
  yard.sendAll();
  yard.walk(20);
  // Additive loading keeps the yard and its walkers, which are in mid-walk at this point.
  Scene* barrier = yard.world.scenes().loadNow("Barrier", LoadSceneMode::Additive);
  ASSERT_TRUE(barrier);
  yard.walk(900);
  for (size_t i = 0; i < kLanes.size(); ++i) {
    SCOPED_TRACE(kLanes[i].walker);
    const Vec3 p = yard.agents[i]->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.3f) << "stops one radius short of the barrier";
  }

  yard.world.scenes().unloadScene(*barrier);
  // Without this step walk() could return after its first frame, with the walkers still resting at
  // the barrier. No goal is set again: they must resume towards the old one once the way is open.
  yard.world.step(test::kDt);  // the barrier's objects go at the end of the frame
  yard.walk(900);
  for (size_t i = 0; i < kLanes.size(); ++i)
    EXPECT_LT(flat(yard.agents[i]->transform().position(), yard.goals[i]), 0.05f) << kLanes[i].walker;
}

}  // namespace
}  // namespace sd
