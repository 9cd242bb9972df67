#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "physics_fixture.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics_space.hpp"
#include "platform/physics/space_common.hpp"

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

using NamePair = std::pair<std::string, std::string>;
NamePair pairOf(const std::string& a, const std::string& b) {
  return a < b ? NamePair{a, b} : NamePair{b, a};
}

// Keeps the trigger pairs its object is in, as the events tell them.
class TriggerPairs : public Component {
 public:
  explicit TriggerPairs(std::set<NamePair>* pairs) : pairs_(pairs) {}
  void onTriggerEnter(Collider& other) override {
    pairs_->insert(pairOf(gameObject().name, other.gameObject().name));
  }
  void onTriggerExit(Collider& other) override {
    pairs_->erase(pairOf(gameObject().name, other.gameObject().name));
  }

 private:
  std::set<NamePair>* pairs_;
};

WorldShape grownBy(WorldShape s, float d) {
  if (s.kind == ShapeKind::Box)
    s.halfExtents = {std::max(s.halfExtents.x + d, 1e-3f), std::max(s.halfExtents.y + d, 1e-3f),
                     std::max(s.halfExtents.z + d, 1e-3f)};
  else
    s.radius = std::max(s.radius + d, 1e-3f);
  return s;
}

// Bullet's boxes of the movers are kept up to date only near bodies, against a scan of every
// collider: a crowd of controllers, colliders that scripts move or teleport, triggers, a
// kinematic body and thrown two-part bodies (a torso and a head on a cone-twist joint) come,
// move and go at random, and scripts teleport colliders into bodies that sleep (which only a
// mover awake in Bullet can wake). After each step every overlap query, ray cast and trigger pair is
// what the scan gives, and Bullet's contacts of the step (its manifolds, which collision events
// are made of) hold every pair of a body and another collider whose shapes overlapped clearly
// when the step began, and none whose shapes lay clearly apart.
TEST(Physics, BodiesAmongMoversMeetWhatABruteForceScanFinds) {
  PhysicsWorld w;
  std::mt19937 random(23);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  // The crowd keeps to the half x < 0, where bodies are thrown; in the other half bodies dropped
  // at the start come to rest and sleep, and only a script's teleport reaches them.
  auto somewhere = [&](float y) { return Vec3{uniform(-16, 0), y, uniform(-16, 16)}; };
  enum class Kind { Solid, Trigger, Controller, Kinematic, Part };
  struct Thing {
    GameObject* object;
    Collider* collider;
    Kind kind;
    GameObject* group;  // the object whose destruction takes this one: a thrown body's root
    bool moving;        // moved since it came: only then does a trigger meet what stands still
  };
  std::vector<Thing> live;
  std::set<NamePair> triggerPairs;
  int made = 0;
  // Fields are set before the collider comes to life, so that what is placed stands still.
  auto add = [&](Kind kind, Vec3 at, GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = w.world.createObject("c" + std::to_string(made++));
    o.setActive(false);
    if (parent) o.transform().setParent(&parent->transform(), false);
    o.transform().setPosition(at);
    Collider* c = nullptr;
    if (kind == Kind::Controller) {
      c = &o.addComponent<CharacterController>();
    } else if (uniform(0, 1) < 0.4f && kind != Kind::Part) {
      auto& sphere = o.addComponent<SphereCollider>();
      sphere.radius = uniform(0.2f, 1.5f);
      c = &sphere;
    } else {
      auto& box = o.addComponent<BoxCollider>();
      box.size = kind == Kind::Part ? Vec3{0.4f, 0.6f, 0.25f}
                                    : Vec3{uniform(0.3f, 3), uniform(0.3f, 2), uniform(0.3f, 3)};
      c = &box;
    }
    c->isTrigger = kind == Kind::Trigger;
    if (kind == Kind::Kinematic) o.addComponent<Rigidbody>().isKinematic = true;
    o.addComponent<TriggerPairs>(&triggerPairs);
    o.setActive(true);
    live.push_back({&o, c, kind, parent ? parent : &o, kind == Kind::Controller || kind == Kind::Kinematic});
    return o;
  };
  auto throwBody = [&](Vec3 from, Vec3 velocity) {
    GameObject& root = w.world.createObject("thrown" + std::to_string(made++));
    GameObject& torso = add(Kind::Part, from, &root);
    GameObject& head = add(Kind::Part, from + Vec3{0, 0.45f, 0}, &root);
    head.transform().setLocalScale(Vec3::one() * 0.6f);
    for (GameObject* part : {&torso, &head}) {
      auto& body = part->addComponent<Rigidbody>();
      body.mass = part == &torso ? 15.0f : 4.0f;
      body.setVelocity(velocity);
      body.setAngularVelocity({uniform(-6, 6), uniform(-6, 6), uniform(-6, 6)});
    }
    auto& joint = head.addComponent<ConeTwistJoint>();
    joint.connectedBody = torso.getComponent<Rigidbody>();
    joint.anchor = {0, -0.2f, 0};
    joint.axis = {0, 1, 0};
    joint.swingLimit = joint.twistLimit = 30;
  };
  auto destroy = [&](GameObject* group) {
    w.world.destroy(*group);
    std::erase_if(live, [&](const Thing& t) { return t.group == group; });
    std::erase_if(triggerPairs, [&](const NamePair& p) {
      auto gone = [&](const std::string& n) {
        return n != "Floor" &&
               std::none_of(live.begin(), live.end(), [&](const Thing& t) { return t.object->name == n; });
      };
      return gone(p.first) || gone(p.second);
    });
  };
  auto pick = [&]() -> Thing& {
    return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
  };
  auto body = [](const Thing& t) { return t.kind == Kind::Part; };
  auto solid = [](const Thing& t) { return t.kind != Kind::Trigger; };

  GameObject& floor = w.world.createObject("Floor");
  floor.setActive(false);
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().size = {60, 1, 60};
  floor.setActive(true);
  for (int i = 0; i < 15; ++i) add(Kind::Controller, somewhere(1.05f));
  add(Kind::Kinematic, somewhere(0.5f));
  for (int i = 0; i < 8; ++i)
    throwBody({uniform(4, 16), 0.5f, -14 + 4.0f * static_cast<float>(i)}, {uniform(-1, 1), 0, 0});

  std::vector<Collider*> found;
  std::vector<RaycastHit> hits;
  int touchedPairs = 0, bodyContacts = 0, thrown = 0, pokes = 0;
  auto asleep = [](const Thing& t) {
    const btRigidBody* b = t.object->getComponent<Rigidbody>()->bulletBody();
    return b && !b->isActive();
  };
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 40 == 0 && frame < 400) {
      const Vec3 from{-18, uniform(1, 4), uniform(-14, 14)};
      throwBody(from, (somewhere(0.5f) - from).normalized() * uniform(4, 16));
      ++thrown;
    }
    for (Thing& t : live)
      if (t.kind == Kind::Controller)
        static_cast<CharacterController*>(t.collider)
            ->move({uniform(-0.3f, 0.3f), -0.2f, uniform(-0.3f, 0.3f)});
    for (int change = 0; change < 6; ++change) {
      const float what = uniform(0, 1);
      if (what < 0.2f) {
        add(what < 0.08f   ? Kind::Trigger
            : what < 0.14f ? Kind::Solid
                           : Kind::Controller,
            somewhere(uniform(0.5f, 2)));
        continue;
      }
      Thing& t = pick();
      if (what < 0.3f && !body(t) && t.kind != Kind::Controller) {  // into a sleeping body
        std::vector<const Thing*> sleepers;
        for (const Thing& b : live)
          if (body(b) && asleep(b)) sleepers.push_back(&b);
        if (sleepers.empty()) continue;
        const Thing& b = *sleepers[std::uniform_int_distribution<size_t>(0, sleepers.size() - 1)(random)];
        t.object->transform().setPosition(b.object->transform().position() +
                                          Vec3{uniform(-0.3f, 0.3f), 0.2f, uniform(-0.3f, 0.3f)});
        t.moving = true;
        ++pokes;
      } else if (what < 0.7f && !body(t)) {  // a script's move, now and then a teleport across the scene
        const Vec3 step = what < 0.65f ? Vec3{uniform(-2, 2), 0, uniform(-2, 2)}
                                       : somewhere(0) - t.object->transform().position();
        if (t.kind == Kind::Controller)
          static_cast<CharacterController*>(t.collider)->move(step);
        else
          t.object->transform().setPosition(t.object->transform().position() + step);
        t.moving = true;
      } else if (what > 0.9f && (!body(t) || what > 0.99f)) {  // thrown bodies stay longer
        destroy(t.group);
      }
    }

    // What Bullet's step must find: the shapes where they stand before it.
    std::set<NamePair> mustTouch, mustNotTouch;
    for (const Thing& b : live) {
      if (!body(b)) continue;
      const WorldShape bs = b.collider->worldShape();
      auto judge = [&](const std::string& other, const WorldShape& os) {
        if (overlap(grownBy(bs, -0.03f), grownBy(os, -0.03f)))
          mustTouch.insert(pairOf(b.object->name, other));
        if (!overlap(grownBy(bs, 0.05f), grownBy(os, 0.05f)))
          mustNotTouch.insert(pairOf(b.object->name, other));
      };
      judge("Floor", floor.getComponent<Collider>()->worldShape());
      for (const Thing& o : live)
        if (&o != &b && solid(o) && o.group != b.group) judge(o.object->name, o.collider->worldShape());
    }

    w.step();

    std::set<NamePair> touching;
    btDispatcher& dispatcher = *w.physics.spaceFor(*floor.scene()).dynamics().getDispatcher();
    auto nameOf = [](const btCollisionObject* o) -> const std::string& {
      if (o->getUserIndex() == space::kBodyTag)
        return static_cast<const BodyRecord*>(o->getUserPointer())->owner->gameObject().name;
      return static_cast<const Collider*>(o->getUserPointer())->gameObject().name;
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
      for (int k = 0; k < m.getNumContacts(); ++k)
        if (m.getContactPoint(k).getDistance() <= 0.01f) {
          touching.insert(pairOf(nameOf(m.getBody0()), nameOf(m.getBody1())));
          break;
        }
    }
    for (const NamePair& p : mustTouch) {
      EXPECT_TRUE(touching.contains(p))
          << "frame " << frame << ": " << p.first << " and " << p.second << " overlap";
      if (p.first[0] == 'c' && p.second[0] == 'c') ++bodyContacts;
    }
    for (const NamePair& p : mustNotTouch)
      EXPECT_FALSE(touching.contains(p))
          << "frame " << frame << ": " << p.first << " and " << p.second << " lie apart";
    touchedPairs += static_cast<int>(mustTouch.size());

    std::set<NamePair> expectedTriggers;
    for (const Thing& t : live) {
      if (t.kind != Kind::Trigger) continue;
      const WorldShape ts = t.collider->worldShape();
      for (const Thing& o : live)
        if (&o != &t && (t.moving || o.moving || body(o)) && overlap(ts, o.collider->worldShape()))
          expectedTriggers.insert(pairOf(t.object->name, o.object->name));
      if (t.moving && overlap(ts, floor.getComponent<Collider>()->worldShape()))
        expectedTriggers.insert(pairOf(t.object->name, "Floor"));
    }
    ASSERT_EQ(triggerPairs, expectedTriggers) << "frame " << frame;

    for (int q = 0; q < 16; ++q) {
      const bool triggers = uniform(0, 1) < 0.5f;
      const Vec3 c = somewhere(uniform(0, 3));
      const float r = uniform(0.3f, 6);
      std::vector<std::string> expected;
      for (const Thing& t : live)
        if ((triggers || t.kind != Kind::Trigger) && overlapsSphere(t.collider->worldShape(), c, r))
          expected.push_back(t.object->name);
      if (overlapsSphere(floor.getComponent<Collider>()->worldShape(), c, r)) expected.push_back("Floor");
      std::sort(expected.begin(), expected.end());
      w.physics.overlapSphere(c, r, found, kAllLayers, triggers);
      ASSERT_EQ(sortedNames(found), expected) << "frame " << frame << " query " << q;

      // A ray that grazes a shape, or starts on its surface, may hit it or not, by rounding: a
      // shape counts as crossed when the ray crosses it a millimetre thinner, and as missed
      // when it misses it (and starts outside it) a millimetre thicker.
      const Vec3 origin = somewhere(uniform(0.1f, 4));
      const Vec3 dir = Vec3{uniform(-1, 1), uniform(-0.5f, 0.2f), uniform(-1, 1)}.normalized();
      struct Crossing {
        float from, to;  // where the ray meets the thicker and the thinner shape
        bool sure;
      };
      std::map<std::string, Crossing> crossings;
      auto cross = [&](const std::string& name, const WorldShape& s) {
        float outer, inner;
        Vec3 normal;
        if (!raycast(grownBy(s, 1e-3f), origin, dir, 40, outer, normal)) {
          if (overlapsSphere(grownBy(s, 1e-3f), origin, 0)) crossings[name] = {0, 40, false};
          return;
        }
        const bool sure = raycast(grownBy(s, -1e-3f), origin, dir, 40, inner, normal);
        crossings[name] = {outer, sure ? inner : 40.0f, sure};
      };
      for (const Thing& t : live)
        if (triggers || t.kind != Kind::Trigger) cross(t.object->name, t.collider->worldShape());
      cross("Floor", floor.getComponent<Collider>()->worldShape());
      float firstSure = 40;
      for (const auto& [name, c] : crossings)
        if (c.sure) firstSure = std::min(firstSure, c.to);
      const auto nearest = w.physics.raycast(origin, dir, 40, kAllLayers, triggers);
      if (firstSure < 40) {
        ASSERT_TRUE(nearest) << "frame " << frame << " ray " << q;
      }
      if (nearest) {
        const auto c = crossings.find(nearest->gameObject->name);
        ASSERT_NE(c, crossings.end())
            << "frame " << frame << " ray " << q << " hits " << nearest->gameObject->name;
        const float tolerance = 1e-4f * std::max(1.0f, nearest->distance);  // float rounding
        EXPECT_GE(nearest->distance, c->second.from - tolerance) << "frame " << frame << " ray " << q;
        EXPECT_LE(nearest->distance, firstSure + tolerance) << "frame " << frame << " ray " << q;
      }
      w.physics.raycastAll(origin, dir, hits, 40, kAllLayers, triggers);
      std::set<std::string> all;
      for (const RaycastHit& h : hits) {
        all.insert(h.gameObject->name);
        EXPECT_TRUE(crossings.contains(h.gameObject->name))
            << "frame " << frame << " ray " << q << " hits " << h.gameObject->name;
      }
      for (const auto& [name, c] : crossings)
        if (c.sure) {
          EXPECT_TRUE(all.contains(name)) << "frame " << frame << " ray " << q << " misses " << name;
        }
    }
  }
  // The history is worth its time: bodies landed on the floor, hit controllers and each other.
  EXPECT_EQ(thrown, 10);
  EXPECT_GT(touchedPairs, 500);
  EXPECT_GT(bodyContacts, 20);
  EXPECT_GT(pokes, 10);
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

// A mover beside a body is active in Bullet, which then refits its box to its shape at every
// step; when no body is near any more it sleeps there, and wakes when one comes back. A ray
// finds it where it went, through each change, also by a move too short to leave its box.
TEST(Raycast, FindsAMoverThatSleptAndWokeBesideABody) {
  PhysicsWorld w;
  w.floor();
  CharacterController& cc = w.controller("Hero", {0, 1, 0});
  GameObject& crate = w.box("Crate", {1.5f, 0.5f, 0}, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  w.step(2);
  auto below = [&](float z) {
    auto hit = w.physics.raycast({0, 5, z}, {0, -1, 0}, 10, kAllLayers);
    return hit ? hit->gameObject->name : std::string("nothing");
  };
  // Each move is short enough to stay within the box the broadphase was last given; the
  // rays pass just beyond where the capsule reached before the move.
  cc.move({0, 0, 0.1f});
  crate.transform().setPosition({50, 0.5f, 0});
  w.step();
  EXPECT_EQ(below(0.56f), "Hero") << "asleep";
  w.step();  // long enough for Bullet to take its box for one at rest
  cc.move({0, 0, 0.1f});
  crate.transform().setPosition({1.5f, 0.5f, 0.2f});
  w.step();
  cc.move({0, 0, 0.1f});
  EXPECT_EQ(below(0.76f), "Hero") << "awake again";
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
