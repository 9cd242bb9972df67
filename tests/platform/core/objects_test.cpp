/*
 * Checks message delivery, the finds, transform arithmetic and the copying of object trees.
 * Receiver is the shared test component: describe() gives its fields and handlers names,
 * sendMessage reaches the handlers by those names, and instantiate is checked on the described
 * fields. Each test builds a small world of its own and asks it directly; no frame is stepped, so
 * everything checked here takes effect at the call.
 */
#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {

// A described component with every kind of field, registered like game components are.
struct Knock {
  std::string name = "Knock";
  int strength = 1;
  static void describe(Describer<Knock>& d) {
    d.field("name", &Knock::name);
    d.field("strength", &Knock::strength);
  }
};

class Receiver : public Component {
 public:
  int health = 100;
  float speed = 2.5f;
  std::string title = "none";
  Vec3 offset;
  Handle<GameObject> target;
  Handle<Receiver> buddy;
  std::vector<Knock> knocks;
  // received and pokes are filled by the handlers and are left out of describe(), unlike the
  // fields above them.
  std::vector<Vec3> received;
  int pokes = 0;

  void Flinch(Vec3 dir) { received.push_back(dir); }
  void Poke() { ++pokes; }
  static void describe(Describer<Receiver>& d) {
    d.field("health", &Receiver::health);
    d.field("speed", &Receiver::speed);
    d.field("title", &Receiver::title);
    d.field("offset", &Receiver::offset);
    d.field("target", &Receiver::target);
    d.field("buddy", &Receiver::buddy);
    d.field("knocks", &Receiver::knocks);
    // The string is the name a message must carry, and the handler's parameter decides which
    // argument fits: Flinch takes a Vec3, Poke takes nothing.
    d.op("Flinch", &Receiver::Flinch);
    d.op("Poke", &Receiver::Poke);
  }
};
SD_REGISTER_COMPONENT(Receiver);

namespace {

TEST(Messages, ReachEveryHandlerAndNeedNoReceiver) {
  World world;
  GameObject& o = world.createObject("A");
  auto& r1 = o.addComponent<Receiver>();
  auto& r2 = o.addComponent<Receiver>();
  // The result counts the handlers that took the message, here one on each of the two receivers; 0
  // is an ordinary answer, not an error.
  EXPECT_EQ(o.sendMessage("Flinch", Vec3{1, 0, 0}), 2);
  EXPECT_EQ(r1.received.size(), 1u);
  EXPECT_EQ(r2.received.size(), 1u);
  EXPECT_EQ(o.sendMessage("NobodyListens"), 0);
  EXPECT_EQ(o.sendMessage("Flinch", std::string("wrong type")), 0)
      << "an argument that does not fit is not delivered";
  EXPECT_EQ(o.sendMessage("Poke"), 2);
}

TEST(Finds, ByTypeTagNameAndPath) {
  World world;
  GameObject& root = world.createObject("City");
  GameObject& shop = world.createObject("Shop");
  shop.transform().setParent(&root.transform());
  GameObject& door = world.createObject("Door");
  door.transform().setParent(&shop.transform());
  door.tag = "Wall";
  auto& r = door.addComponent<Receiver>();
  GameObject& hidden = world.createObject("Hidden");
  hidden.tag = "Wall";
  hidden.addComponent<Receiver>();
  // Same tag and component as the door, but inactive, so the finds below show whether they count
  // inactive objects.
  hidden.setActive(false);

  EXPECT_EQ(world.findObjectOfType<Receiver>(), &r);
  EXPECT_EQ(world.findObjectsOfType<Receiver>().size(), 1u);
  EXPECT_EQ(world.findObjectsOfType<Receiver>(true).size(), 2u);
  EXPECT_EQ(world.findWithTag("Wall"), &door);
  EXPECT_EQ(world.findGameObjectsWithTag("Wall").size(), 1u);
  EXPECT_EQ(world.find("Door"), &door);
  EXPECT_EQ(world.find("City/Shop/Door"), &door);
  EXPECT_EQ(world.find("Shop/Door"), nullptr) << "a path starts at a root";
  EXPECT_EQ(world.find("Hidden"), nullptr);
  EXPECT_EQ(world.findByPath("Hidden"), &hidden);
  EXPECT_EQ(root.transform().find("Shop/Door"), &door.transform());
  EXPECT_EQ(root.getComponentInChildren<Receiver>(), &r);
  // The search upward starts at the object itself, so the door finds its own receiver; the shop
  // gets null since neither it nor City has one, and the door below it does not count.
  EXPECT_EQ(door.getComponentInParent<Receiver>(), &r);
  EXPECT_EQ(shop.getComponentInParent<Receiver>(), nullptr);
  EXPECT_EQ(door.path(), "City/Shop/Door");
}

::testing::AssertionResult near(Vec3 a, Vec3 b) {
  // Compared by distance, since turning by a quaternion leaves small rounding errors that an exact
  // comparison would reject.
  if ((a - b).length() < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

TEST(Transforms, HierarchyAndDirections) {
  World world;
  GameObject& p = world.createObject("P");
  GameObject& c = world.createObject("C");
  p.transform().setPosition({10, 0, 0});
  p.transform().setRotation(Quat::euler(0, 90, 0));
  c.transform().setPosition({10, 0, 5});
  // A yaw of 90 turns local +X into world -Z. The child stands 5 along +Z from its parent, which
  // is -5 along the parent's X.
  c.transform().setParent(&p.transform());
  EXPECT_TRUE(near(c.transform().position(), {10, 0, 5}));
  EXPECT_TRUE(near(c.transform().localPosition(), {-5, 0, 0})) << "parenting keeps the world placement";
  p.transform().setPosition({0, 0, 0});
  EXPECT_TRUE(near(c.transform().position(), {0, 0, 5})) << "children follow their parent";
  EXPECT_TRUE(near(p.transform().forward(), {1, 0, 0})) << "a yaw of 90 turns forward into +X";
  EXPECT_TRUE(near(p.transform().transformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(near(p.transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1}));

  c.transform().setParent(nullptr);
  EXPECT_TRUE(near(c.transform().position(), {0, 0, 5}));
  c.transform().lookAt({0, 0, 10});
  EXPECT_TRUE(near(c.transform().forward(), {0, 0, 1}));
  c.transform().rotateAround({0, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(near(c.transform().position(), {5, 0, 0}));
  EXPECT_TRUE(near(c.transform().forward(), {1, 0, 0}));

  p.transform().setLocalScale({2, 2, 2});
  // The child's local position is now (5, 0, 0): doubled to (10, 0, 0), then turned by the
  // parent's yaw to (0, 0, -10).
  c.transform().setParent(&p.transform(), false);
  EXPECT_TRUE(near(c.transform().position(), {0, 0, -10}))
      << "keeping the local values: scaled by 2 and turned by the parent";
}

TEST(Instantiate, CopiesFieldsAndRemapsInnerReferences) {
  World world;
  GameObject& outside = world.createObject("Outside");
  GameObject& root = world.createObject("Enemy");
  GameObject& weapon = world.createObject("Weapon");
  weapon.transform().setParent(&root.transform());
  weapon.transform().setLocalPosition({0, 1, 0});
  auto& brain = root.addComponent<Receiver>();
  auto& hand = weapon.addComponent<Receiver>();
  // Differs from the default 100, as the knock's 3 below differs from 1, so a field that was not
  // copied shows.
  brain.health = 42;
  brain.target = &weapon;
  brain.buddy = &hand;
  hand.target = &outside;
  brain.knocks = {Knock{"jab", 3}};

  GameObject& copy = world.instantiate(root, {5, 0, 0}, Quat{});
  EXPECT_EQ(copy.name, "Enemy(Clone)");
  auto* b = copy.getComponent<Receiver>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->health, 42);
  ASSERT_EQ(b->knocks.size(), 1u);
  EXPECT_EQ(b->knocks[0].strength, 3);
  // The child is looked up by its plain name: only the root's name gets the (Clone) suffix.
  GameObject* copiedWeapon =
      copy.transform().find("Weapon") ? &copy.transform().find("Weapon")->gameObject() : nullptr;
  ASSERT_NE(copiedWeapon, nullptr);
  EXPECT_EQ(b->target.get(), copiedWeapon) << "a reference inside the copied tree points into the copy";
  EXPECT_EQ(b->buddy.get(), copiedWeapon->getComponent<Receiver>());
  EXPECT_EQ(copiedWeapon->getComponent<Receiver>()->target.get(), &outside) << "outside references stay";
  // The weapon's local (0, 1, 0) is carried along by the copy's root at (5, 0, 0).
  EXPECT_TRUE(near(copiedWeapon->transform().position(), {5, 1, 0}));
}

}  // namespace
}  // namespace sd
