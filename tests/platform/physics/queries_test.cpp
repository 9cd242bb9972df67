#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "physics_fixture.hpp"
#include "platform/core/scene_manager.hpp"

namespace sd::test {
namespace {

std::vector<std::string> names(const std::vector<Collider*>& found) {
  std::vector<std::string> out;
  for (Collider* c : found) out.push_back(c->gameObject().name);
  return out;
}

std::vector<std::string> sortedNames(const std::vector<Collider*>& found) {
  std::vector<std::string> out = names(found);
  std::sort(out.begin(), out.end());
  return out;
}

// The tag filter of the queries against a brute-force scan of the scene, through a random history
// of colliders that come, move (by script and by controller), are retagged and are destroyed:
// what a query finds after a step is exactly what carries one of the wanted tags and touches it.
TEST(Overlap, FilteredByTagFindsWhatABruteForceScanFinds) {
  PhysicsWorld w;
  std::mt19937 random(11);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  const std::vector<Tag> tagsUsed{tags::Untagged, tags::Player, tags::Ally, tags::Enemy,
                                  Tag("queries test zone")};
  auto someTag = [&] {
    return tagsUsed[std::uniform_int_distribution<size_t>(0, tagsUsed.size() - 1)(random)];
  };
  std::vector<GameObject*> live;
  int made = 0;
  for (int frame = 0; frame < 90; ++frame) {
    for (int change = 0; change < 8; ++change) {
      const float what = uniform(0, 1);
      if (live.size() < 20 || what < 0.25f) {
        const Vec3 at{uniform(-30, 30), uniform(0, 3), uniform(-30, 30)};
        const std::string name = "c" + std::to_string(made++);
        GameObject& o = what < 0.1f
                            ? w.box(name, at, {uniform(0.2f, 6), 1, uniform(0.2f, 6)}, uniform(0, 1) < 0.3f)
                        : what < 0.2f ? w.sphere(name, at, uniform(0.1f, 2), uniform(0, 1) < 0.3f)
                                      : w.controller(name, at).gameObject();
        o.tag = someTag();
        live.push_back(&o);
        continue;
      }
      GameObject& o = *live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
      if (what < 0.55f) {
        if (auto* cc = o.getComponent<CharacterController>())
          cc->move({uniform(-1, 1), 0, uniform(-1, 1)});
        else
          o.transform().setPosition(o.transform().position() + Vec3{uniform(-4, 4), 0, uniform(-4, 4)});
      } else if (what < 0.85f) {
        o.tag = someTag();
      } else {
        w.world.destroy(o);
        std::erase(live, &o);
      }
    }
    w.step();
    std::vector<Collider*> found;
    for (int q = 0; q < 10; ++q) {
      QueryFilter filter;
      std::vector<Tag> wanted;
      for (int n = std::uniform_int_distribution<int>(1, 2)(random); n > 0; --n) {
        wanted.push_back(someTag());
        filter.tags.add(wanted.back());
      }
      filter.hitTriggers = uniform(0, 1) < 0.5f;
      const Vec3 c{uniform(-30, 30), uniform(0, 3), uniform(-30, 30)};
      const float r = uniform(0.5f, 15);
      std::vector<std::string> expected;
      for (GameObject* o : live) {
        const Collider* col = o->getComponent<Collider>();
        if (std::find(wanted.begin(), wanted.end(), o->tag) == wanted.end() ||
            (col->isTrigger && !filter.hitTriggers))
          continue;
        if (overlapsSphere(col->worldShape(), c, r)) expected.push_back(o->name);
      }
      std::sort(expected.begin(), expected.end());
      w.physics.overlapSphere(c, r, filter, found);
      ASSERT_EQ(sortedNames(found), expected) << "frame " << frame << " query " << q;
    }
  }
}

TEST(Raycast, KeepsOnlyTheWantedTags) {
  PhysicsWorld w;
  w.box("Crate", {2, 0, 0}, {1, 1, 1});
  GameObject& wall = w.box("Wall", {5, 0, 0}, {1, 4, 4});
  wall.tag = tags::Wall;
  w.step();
  const QueryFilter walls{kDefaultRaycastLayers, {tags::Wall}};
  auto hit = w.physics.raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, walls);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &wall);
  wall.tag = "Untagged";  // seen from the next step on
  w.step();
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, walls));
  std::vector<RaycastHit> all;
  w.physics.raycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity,
                       QueryFilter{kDefaultRaycastLayers, {tags::Untagged}}, all);
  EXPECT_EQ(all.size(), 2u);
}

TEST(Raycast, StopsAtAWallButPassesTriggersAndTheIgnoreRaycastLayer) {
  PhysicsWorld w;
  w.box("Zone", {2, 0, 0}, {1, 1, 1}, true);
  w.box("Glass", {3, 0, 0}, {1, 1, 1}).layer = kIgnoreRaycastLayer;
  GameObject& wall = w.box("Wall", {5, 0, 0}, {1, 4, 4});
  wall.tag = "Wall";
  w.step();

  auto hit = w.physics.raycast({0, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &wall);
  EXPECT_TRUE(hit->gameObject->compareTag("Wall"));
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-4);
  EXPECT_NEAR(hit->normal.x, -1, 1e-5);

  EXPECT_EQ(w.physics.raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kAllLayers)->gameObject->name,
            "Glass");
  EXPECT_EQ(w.physics.raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kAllLayers, true)->gameObject->name,
            "Zone");
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, {1, 0, 0}, 4.4f)) << "the wall is beyond the reach";
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, {-1, 0, 0}));
  EXPECT_EQ(w.physics.raycast({5, 0, 0}, {-1, 0, 0}, Physics::kInfinity, kAllLayers)->gameObject->name,
            "Glass")
      << "a ray that starts inside the wall does not hit it";

  std::vector<std::string> all;
  for (const RaycastHit& h : w.physics.raycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kAllLayers, true))
    all.push_back(h.gameObject->name);
  EXPECT_EQ(all, (std::vector<std::string>{"Zone", "Glass", "Wall"})) << "nearest first";
}

// While no body is simulated the movers' boxes in Bullet's tree are brought up to date only
// when a ray is cast: a ray finds a mover wherever it went since, and nothing where it was.
TEST(Raycast, FindsMoversWhereTheyWentWhileNoBodyWasSimulated) {
  PhysicsWorld w;
  CharacterController& cc = w.controller("Hero", {0, 1, 0});
  GameObject& crate = w.box("Crate", {0, 1, 5}, {1, 1, 1});
  w.step();
  for (int i = 0; i < 30; ++i) {  // step by step, far beyond their first boxes
    cc.move({0.5f, 0, 0});
    crate.transform().translate({0.5f, 0, 0}, Space::World);
    w.step();
  }
  auto below = [&](Vec3 from) {
    auto hit = w.physics.raycast(from, {0, -1, 0}, 10, kAllLayers);
    return hit ? hit->gameObject->name : std::string("nothing");
  };
  EXPECT_EQ(below({15, 5, 0}), "Hero");
  EXPECT_EQ(below({15, 5, 5}), "Crate");
  EXPECT_EQ(below({0, 5, 0}), "nothing");
  EXPECT_EQ(below({0, 5, 5}), "nothing");
  cc.move({5, 0, 0});
  EXPECT_EQ(below({20, 5, 0}), "Hero") << "a controller's move is seen at once";
  EXPECT_EQ(below({15, 5, 0}), "nothing");
}

// Bullet refits a body's box only when it steps, which it does only while some body is
// simulated: a ray still finds a kinematic body where a script or its own move put it.
TEST(Raycast, FindsAKinematicBodyWhereItWentWhileNoBodyWasSimulated) {
  PhysicsWorld w;
  GameObject& lift = w.box("Lift", {0, 1, 0}, {1, 1, 1});
  auto& body = lift.addComponent<Rigidbody>();
  body.isKinematic = true;
  w.step();
  auto below = [&](float x) {
    auto hit = w.physics.raycast({x, 5, 0}, {0, -1, 0}, 10, kAllLayers);
    return hit ? hit->gameObject->name : std::string("nothing");
  };
  lift.transform().setPosition({10, 1, 0});
  w.step();
  EXPECT_EQ(below(10), "Lift");
  EXPECT_EQ(below(0), "nothing");
  body.movePosition({20, 1, 0});
  w.step();
  EXPECT_EQ(below(20), "Lift");
  EXPECT_EQ(below(10), "nothing");
}

TEST(Raycast, HitsEachShapeAtItsSurface) {
  // Rays at a height of 0.2 towards shapes centred 5 m away.
  const struct {
    const char* name;
    float distance;
  } cases[] = {{"sphere", 5 - std::sqrt(1 - 0.04f)},
               {"capsule across the ray", 5 - std::sqrt(0.25f - 0.04f)},
               {"box turned to show its edge", 5 - 0.70711f}};
  PhysicsWorld w;
  w.sphere("sphere", {5, 0, 0}, 1);
  GameObject& capsule = w.object("capsule across the ray", {5, 0, 10});
  auto& cap = capsule.addComponent<CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = 3;
  cap.direction = 2;
  GameObject& box = w.box("box turned to show its edge", {5, 0, 20}, {1, 1, 1});
  box.transform().setEulerAngles({0, 45, 0});
  w.step();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Vec3 origin{0, 0.2f, 10.0f * static_cast<float>(i)};
    auto hit = w.physics.raycast(origin, {1, 0, 0});
    ASSERT_TRUE(hit) << cases[i].name;
    EXPECT_EQ(hit->gameObject->name, cases[i].name);
    EXPECT_NEAR(hit->distance, cases[i].distance, 1e-3) << cases[i].name;
  }
}

TEST(OverlapSphere, FindsWhatTouchesTheSphereExactly) {
  PhysicsWorld w;
  w.floor();
  auto fighter = [&](std::string name, float x) {
    auto& c = w.object(std::move(name), {x, 0.9f, 0}).addComponent<CapsuleCollider>();
    c.radius = 0.4f;
    c.height = 1.8f;
  };
  fighter("Near", 31);
  fighter("Far", 33);
  // Its bounding box reaches into the sphere; the box itself stays 3 cm outside.
  w.box("Diamond", {-23, 1, -23}, {1, 1, 1}).transform().setEulerAngles({0, 45, 0});
  w.box("Zone", {10, 1, 0}, {2, 2, 2}, true);
  w.step();  // fields set after adding a collider reach the physics at the next step
  const Vec3 centre{0, 1, 0};
  EXPECT_EQ(sortedNames(w.physics.overlapSphere(centre, 32)), (std::vector<std::string>{"Floor", "Near"}));
  EXPECT_EQ(sortedNames(w.physics.overlapSphere(centre, 32, kAllLayers, true)),
            (std::vector<std::string>{"Floor", "Near", "Zone"}));
  EXPECT_EQ(sortedNames(w.physics.overlapSphere(centre, 32.1f)),
            (std::vector<std::string>{"Diamond", "Floor", "Near"}));

  w.world.findByPath("Near")->layer = 10;
  w.step();
  EXPECT_EQ(sortedNames(w.physics.overlapSphere(centre, 32, ~(1u << 10))),
            (std::vector<std::string>{"Floor"}));
}

// Two worlds given the same history, scattered so that the index order is not the order of
// creation, and stirred between steps.
std::vector<std::vector<std::string>> orderOverTime() {
  PhysicsWorld w;
  std::vector<GameObject*> balls;
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>((i * 37) % 20) * 1.5f, z = static_cast<float>((i * 11) % 10) * 1.5f;
    balls.push_back(&w.sphere("S" + std::to_string(i), {x, 0, z}, 0.5f));
  }
  std::vector<std::vector<std::string>> seen;
  for (int frame = 0; frame < 4; ++frame) {
    seen.push_back(names(w.physics.overlapSphere({15.2f, 0, 7.3f}, 8)));
    seen.push_back(names(w.physics.overlapSphere({15.2f, 0, 7.3f}, 8)));
    for (int i = frame; i < 200; i += 7) balls[i]->transform().translate({0.9f, 0, -0.4f});
    w.step();
  }
  return seen;
}

TEST(OverlapSphere, GivesTheSameOrderForTheSameHistory) {
  const auto first = orderOverTime();
  EXPECT_EQ(first, orderOverTime());
  for (size_t i = 0; i < first.size(); i += 2) {
    EXPECT_EQ(first[i], first[i + 1]) << "the same query again, nothing changed in between";
    std::vector<std::string> unique = first[i];
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "every collider once";
    EXPECT_GT(first[i].size(), 20u);
  }
}

// Whatever moved or reshaped a collider since the last step (its own transform, an
// ancestor's, a new parent, its own fields) is seen by the next query, and only then.
TEST(OverlapSphere, SeesEveryChangeOfPlacementOrShapeFromTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, SphereCollider& ball, GameObject& other)> change;
    Vec3 now;  // a point only the changed ball touches
  };
  const Case cases[] = {
      {"own move",
       [](GameObject&, SphereCollider& b, GameObject&) {
         b.transform().setLocalPosition({4, 0, 0});
       },
       {4, 0, 0}},
      {"parent's move",
       [](GameObject& p, SphereCollider&, GameObject&) {
         p.transform().setPosition({0, 0, 4});
       },
       {0, 0, 4}},
      {"parent's scale",
       [](GameObject& p, SphereCollider&, GameObject&) {
         p.transform().setLocalScale({4, 4, 4});
       },
       {0, 1.8f, 0}},
      {"new parent",
       [](GameObject&, SphereCollider& b, GameObject& o) { b.transform().setParent(&o.transform(), false); },
       {-6, 0, 0}},
      {"radius", [](GameObject&, SphereCollider& b, GameObject&) { b.radius = 2; }, {0, 1.8f, 0}},
      {"centre",
       [](GameObject&, SphereCollider& b, GameObject&) {
         b.center = {0, 0, -3};
       },
       {0, 0, -3}},
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    GameObject& parent = w.object("Parent", {0, 0, 0});
    GameObject& other = w.object("Other", {-6, 0, 0});
    GameObject& ballObject = w.world.createObject("Ball");
    ballObject.transform().setParent(&parent.transform(), false);
    auto& ball = ballObject.addComponent<SphereCollider>();
    ball.radius = 0.5f;
    w.step(3);
    ASSERT_EQ(names(w.physics.overlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"Ball"})) << c.name;
    EXPECT_TRUE(w.physics.overlapSphere(c.now, 0.1f).empty()) << c.name;
    c.change(parent, ball, other);
    w.step();
    EXPECT_EQ(names(w.physics.overlapSphere(c.now, 0.1f)), (std::vector<std::string>{"Ball"})) << c.name;
    w.step(2);
    EXPECT_EQ(names(w.physics.overlapSphere(c.now, 0.1f)), (std::vector<std::string>{"Ball"})) << c.name;
  }
}

TEST(OverlapSphere, SeesControllerMovesAtOnce) {
  PhysicsWorld w;
  CharacterController& cc = w.controller("Hero", {0, 1, 0});
  w.step();
  cc.move({10, 0, 0});
  EXPECT_EQ(names(w.physics.overlapSphere({10, 1, 0}, 1)), (std::vector<std::string>{"Hero"}));
  EXPECT_TRUE(w.physics.overlapSphere({0, 1, 0}, 1).empty());
}

TEST(Scenes, QueriesSeeEveryLoadedSceneAndAnUnloadTakesItsCollidersAway) {
  PhysicsWorld w;
  Scene& city = w.world.scenes().createScene("City");
  Scene& menu = w.world.scenes().createScene("Menu");
  w.world.createObject("Lamp", &city).addComponent<SphereCollider>();
  w.world.createObject("Button", &menu).addComponent<SphereCollider>().center = {3, 0, 0};
  w.step();
  EXPECT_EQ(names(w.physics.overlapSphere({0, 0, 0}, 10)), (std::vector<std::string>{"Lamp", "Button"}));
  GameObject& keeper = w.world.createObject("Keeper", &city);
  keeper.addComponent<SphereCollider>().center = {0, 0, 5};
  w.world.dontDestroyOnLoad(keeper);
  w.world.scenes().unloadScene(city);
  w.step();
  EXPECT_EQ(sortedNames(w.physics.overlapSphere({0, 0, 0}, 10)),
            (std::vector<std::string>{"Button", "Keeper"}))
      << "an object kept across the unload stays in the simulation";
  EXPECT_EQ(w.physics.raycast({-5, 0, 0}, {1, 0, 0})->gameObject->name, "Button");
}

}  // namespace
}  // namespace sd::test
