// The health and power displays and the world's damage sources and takers.
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/image.hpp"
#include "player/damage_sources.hpp"
#include "player/health_displays.hpp"
#include "player/status/fight_fixture.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"

namespace sd::test {
namespace {

// Builds a small scene in a fresh FightWorld for each case, steps it and reads back the gauge
// fills, draw commands, health values or surviving objects. Damage travels by trigger contact, so
// frames must pass between placing an object and checking its effect. shot() and melee() build the
// moving bodies that the contact tests share. Objects that may be destroyed during a test are
// followed through a Handle or looked up by name, since a plain reference would dangle.
TEST(HealthGauge, FollowsHealthExceptAtExactlyAHundred) {
  struct Case {
    int health;
    float fill;
  };
  // Above 15 the expected fills fit 1 - health / 200: 99 gives 0.505 and 16 gives 0.92. From 15
  // down the gauge is full. At 100 the same sum would give 0.5, so the planted 0.3 shows that the
  // gauge is left alone.
  for (const Case c : {Case{100, 0.3f}, Case{99, 0.505f}, Case{16, 0.92f}, Case{15, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.health);
    FightWorld w;
    CharacterStatus& hero = w.fighter("Hero", "Player");
    GameObject& ui = w.world.createObject("Gauge");
    Image& gauge = ui.addComponent<Image>();
    gauge.setFillAmount(0.3f);  // what the gauge showed before
    ui.addComponent<Health>().image = &gauge;
    hero.health = c.health;
    w.step(2);
    EXPECT_NEAR(gauge.fillAmount(), c.fill, 1e-5);
  }
}

TEST(HealthPower, TheCoverDrainsTwoSecondsAfterUseAndIsReadyAbout250FramesLater) {
  FightWorld w;
  w.fighter("Hero", "Player");
  GameObject& ui = w.world.createObject("Power");
  Image& cover = ui.addComponent<Image>();
  cover.setFillAmount(0);
  Health& h = ui.addComponent<Health>();
  h.powerFront_Img = &cover;
  w.step();
  // isPowerUsed is true while the power is ready, despite its name; PowerUsed() clears it and
  // fills the cover.
  EXPECT_TRUE(h.isPowerUsed) << "an empty cover is ready";
  h.PowerUsed();
  EXPECT_FALSE(h.isPowerUsed);
  EXPECT_EQ(cover.fillAmount(), 1);
  w.seconds(1.98);
  EXPECT_EQ(cover.fillAmount(), 1) << "nothing lands in the first two seconds";
  int frames = 0;
  // Counting starts at 1.98 s, so the last moment of the two-second wait is included in the 248 to
  // 256 frames accepted below. The limit of 400 ends the loop if the cover never empties.
  while (!h.isPowerUsed && frames < 400) {
    w.step();
    ++frames;
    if (h.isPowerUsed) {
      EXPECT_EQ(cover.fillAmount(), 0) << "ready in the first frame it is empty";
    }
  }
  EXPECT_NEAR(frames, 252, 4);
}

TEST(HealthBar, DrawsTheBarsByShareAndTheNumbers) {
  FightWorld w;
  CharacterStatus& hero = w.fighter("Hero", "Player");
  hero.health = 75;
  hero.mana = 40;
  hero.maxMana = 80;
  hero.exp = 25;
  hero.level = 3;
  GameObject& ui = w.world.createObject("Bars");
  auto& bar = ui.addComponent<HealthBarC>();
  bar.hpBar = "hp";
  w.step();
  const Gui& gui = *w.world.system<Gui>();
  ASSERT_EQ(gui.commands().size(), 7u);
  // A full bar is 160 wide, 1.6 for each percent. Health 75 of 100 gives 120, mana 40 of 80 is 50
  // percent and gives 80, and 25 experience gives 40. The checks go by index, so a change in
  // drawing order breaks them.
  EXPECT_EQ(gui.commands()[1].rect, (Rect{152, 48, 1.6f * 75, 19}));
  EXPECT_EQ(gui.text(gui.commands()[1]), "hp");
  EXPECT_EQ(gui.commands()[2].rect.width, 1.6f * 50);
  EXPECT_EQ(gui.commands()[3].rect, (Rect{152, 94, 1.6f * 25, 8}));
  EXPECT_EQ(gui.text(gui.commands()[4]), "3");
  EXPECT_EQ(gui.text(gui.commands()[5]), "75/100");
  EXPECT_EQ(gui.commands()[5].rect.width, 160);
  EXPECT_EQ(gui.text(gui.commands()[6]), "40/80");
}

// No fighter is created here, so the component has to get through its frame without a status to
// read.
TEST(HealthBar, DrawsNothingWithoutAPlayer) {
  FightWorld w;
  w.world.createObject("Bars").addComponent<HealthBarC>();
  w.step();
  EXPECT_TRUE(w.world.system<Gui>()->commands().empty());
}

// Builds a bullet as a gravity-free trigger sphere. The spark may be null, and it is set before
// BulletShotC is added, so the shot has its effect from the start.
GameObject& shot(FightWorld& w, Vec3 at, GameObject* spark) {
  GameObject& o = w.world.createObject("Bullet");
  o.transform().setPosition(at);
  auto& s = o.addComponent<SphereCollider>();
  s.radius = 0.2f;
  s.isTrigger = true;
  o.addComponent<Rigidbody>().useGravity = false;
  o.addComponent<ProjectileStatus>().hitEffect = spark;
  o.addComponent<BulletShotC>();
  return o;
}

TEST(BulletShot, FliesStraightAndStopsAtAWallWithItsHitEffect) {
  FightWorld w;
  GameObject& wall = w.world.createObject("Wall");
  wall.tag = "Wall";
  wall.transform().setPosition({0, 1, 10});
  wall.addComponent<BoxCollider>().size = {10, 10, 1};
  GameObject& spark = w.world.createObject("Spark");
  spark.setActive(false);
  GameObject& bullet = shot(w, {0, 1, 0}, &spark);
  w.step(10);
  // Ten frames at 20 units a second; gravity is off and the body is kinematic, so only the script
  // moves it.
  EXPECT_NEAR(bullet.transform().position().z, 20 * 10 * kDt, 0.05f);
  EXPECT_TRUE(bullet.getComponent<Rigidbody>()->isKinematic);
  w.seconds(0.5);
  EXPECT_EQ(w.world.find("Bullet"), nullptr);
  GameObject* effect = w.world.find("Spark(Clone)");
  ASSERT_NE(effect, nullptr);
  // The wall is 1 deep around z = 10, so its near face is at 9.5. The tolerance leaves room for
  // the bullet's radius and the distance covered in one frame.
  EXPECT_NEAR(effect->transform().position().z, 9.5f, 0.45f);
}

TEST(BulletShot, WithoutAWallItGoesAfterItsDuration) {
  FightWorld w;
  GameObject& bullet = shot(w, {0, 1, 0}, nullptr);
  const Handle<GameObject> h = &bullet;
  // The two checks, at 0.96 s and 1.04 s, bracket a lifetime of one second.
  w.seconds(0.96);
  EXPECT_TRUE(h.get());
  w.seconds(0.08);
  EXPECT_FALSE(h.get());
}

TEST(BulletChild, DealsItsParentsRolledDamageForItsSide) {
  FightWorld w;
  ProjectileStatus& parent = w.projectile("Enemy", {0, 50, 0}, 40);
  GameObject& child = w.world.createObject("Shard");
  // The child stays inactive until its master is set, because the component reads the parent's
  // damage and side when it comes to life.
  child.setActive(false);
  auto& own = child.addComponent<ProjectileStatus>();
  child.addComponent<BulletChildGetDamageC>().master = &parent.gameObject();
  child.setActive(true);
  w.step();
  EXPECT_EQ(own.totalDamage, parent.totalDamage);
  EXPECT_EQ(own.shooterTag, "Enemy");
}

TEST(DamageArea, HurtsOnlyThePlayerOncePerEntryAndNeverWhileRolling) {
  struct Case {
    const char* tag;
    bool rolling;
    int health;
  };
  // Damage 50 less defence 10 costs 40, so one entry takes the player from 100 to 60 and the
  // second one to 20. A rolling player and an enemy keep their 100.
  for (const Case c : {Case{"Player", false, 60}, Case{"Player", true, 100}, Case{"Enemy", false, 100}}) {
    SCOPED_TRACE(std::string(c.tag) + (c.rolling ? " rolling" : ""));
    FightWorld w;
    GameObject& zone = w.world.createObject("Fire");
    auto& box = zone.addComponent<BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    zone.addComponent<DamageAreaC>().damage = 50;
    CharacterStatus& s = w.fighter("Walker", c.tag, {0, 1, -5});
    s.def = 10;
    s.dodge = c.rolling;
    auto* cc = s.gameObject().getComponent<CharacterController>();
    for (int i = 0; i < 100; ++i) {  // walk through the zone: one entry
      // A hundred moves of 0.1 go from z = -5 to z = 5, while the zone spans -2 to 2. Both ends
      // lie outside, so the way back counts as a new entry.
      cc->move({0, 0, 0.1f});
      w.step();
    }
    EXPECT_EQ(s.health, c.health);
    if (c.health == 60) {
      for (int i = 0; i < 100; ++i) {  // and back: a second entry
        cc->move({0, 0, -0.1f});
        w.step();
      }
      EXPECT_EQ(s.health, 20);
    }
  }
}

// Builds a kinematic trigger tagged "Melee", which touches things without being pushed by them.
// The caller destroys it when one touch must end before the next.
GameObject& melee(FightWorld& w, Vec3 at) {
  GameObject& fist = w.world.createObject("Fist");
  fist.tag = "Melee";
  fist.transform().setPosition(at);
  auto& s = fist.addComponent<SphereCollider>();
  s.radius = 0.3f;
  s.isTrigger = true;
  fist.addComponent<Rigidbody>().isKinematic = true;
  return fist;
}

TEST(DetectBearDamage, DiesOnTheThirdMeleeTouch) {
  FightWorld w;
  GameObject& bear = w.world.createObject("Bear");
  bear.transform().setPosition({0, 1, 0});
  bear.addComponent<BoxCollider>().size = {2, 2, 2};
  auto& b = bear.addComponent<DetectBearDamage>();
  // 30 health at 10 a touch lasts for exactly three touches.
  b.totalHealth = 30;
  b.damage = 10;
  GameObject& body = w.world.createObject("BearBody");
  body.setActive(false);
  b.deathBodyPrefab = &body;
  const Handle<GameObject> alive = &bear;
  for (int touch = 1; touch <= 3; ++touch) {
    GameObject& fist = melee(w, {0, 1, 0});
    w.step(2);
    EXPECT_EQ(alive.get() != nullptr, touch < 3) << touch;
    // Removing the fist and stepping once ends the contact, so the next fist makes a fresh touch.
    w.world.destroy(fist);
    w.step();
  }
  EXPECT_NE(w.world.find("BearBody(Clone)"), nullptr);
}

TEST(GenerateRigidBody, TheFirstMeleeTouchBreaksThePropAndWinsTheLevel) {
  FightWorld w;
  w.loadFight();
  w.world.createObject("Director").addComponent<UsefulFunctions>();
  QuestManager* quest = QuestManager::Instance(w.world);
  ASSERT_NE(quest, nullptr);
  ASSERT_TRUE(quest->startQuest);
  GameObject& prop = w.world.createObject("Vase");
  prop.transform().setPosition({0, 1, 0});
  auto& trigger = prop.addComponent<BoxCollider>();
  trigger.size = {1, 1, 1};
  trigger.isTrigger = true;
  prop.addComponent<GenerateRigidBody>();
  for (int i = 0; i < 2; ++i) {
    GameObject& shard = w.world.createObject("Shard");
    shard.transform().setParent(&prop.transform());
    // The shards sit 2 units above the prop, out of the fist's reach, so it is the prop's own
    // trigger that gets hit.
    shard.transform().setLocalPosition({0.3f * i, 2, 0});
    shard.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  }
  w.step();
  melee(w, {0, 1, 0});
  w.step(2);
  for (Transform* child : prop.transform().children())
    EXPECT_NE(child->gameObject().getComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(quest->startQuest) << "the controller took the success and runs its celebration";
}

TEST(GainEXP, PaysThePlayerWhenItAppears) {
  FightWorld w;
  CharacterStatus& hero = w.fighter("Hero", "Player");
  w.step();
  GameObject& reward = w.world.createObject("Reward");
  reward.addComponent<GainEXPC>().expGain = 120;
  w.step();
  // The first level takes 100 of the 120 points and the remaining 20 carry over into level 2.
  EXPECT_EQ(hero.level, 2);
  EXPECT_EQ(hero.exp, 20);
}

}  // namespace
}  // namespace sd::test
