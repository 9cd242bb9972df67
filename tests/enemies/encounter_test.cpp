// Staging a gang encounter and the dead bodies: the leader shot and the instruction, respawning
// by the template's exact name, bodies that go, and the time scale they restore.
#include "enemies/dead_body.hpp"
#include "enemies/detect_player.hpp"
#include "enemy_fixture.hpp"
#include "menus/gameplay.hpp"
#include "platform/ui/text.hpp"

namespace sd::test {
namespace {

// Wires a DetectPlayer zone to its cameras, leader, instruction and boxes; the tests below use it
// for the staging, and other small worlds for respawning and for bodies that disappear. The
// staging tests start the player outside the zone and then set him down in its centre, so that a
// real trigger entry starts the sequence. Delays are checked by running game time to just before
// and just after the expected moment. Bodies that are due to go are watched through a Handle,
// which turns false once the object is destroyed, where a raw pointer would dangle.
struct Encounter {
  explicit Encounter(EnemyWorld& w, const char* zoneName) {
    mainCamera = &w.world.createObject("MainCamera");
    enemyCamera = &w.world.createObject("EnemyCamera");
    enemyCamera->setActive(false);
    leader = &w.world.createObject("Leader");
    // Off both axes as seen from the enemy camera at the origin: the direction is about (0.97,
    // 0.05, 0.24), so a camera left facing along x or z would miss the 0.99 limit on the dot
    // product.
    leader->transform().setPosition({20, 1, 5});
    instruction = &w.world.createObject("Instruction");
    instruction->setActive(false);
    text = &instruction->addComponent<Text>();
    box0 = &w.world.createObject("Box0");
    box1 = &w.world.createObject("Box1");
    GameObject& z = w.world.createObject(zoneName);
    z.transform().setPosition({0, 1, 0});
    auto& trigger = z.addComponent<BoxCollider>();
    // Reaches 2 units from the centre, so a player at x = 10 is outside.
    trigger.size = {4, 4, 4};
    trigger.isTrigger = true;
    zone = &z.addComponent<DetectPlayer>();
    zone->MainCamera = mainCamera;
    zone->EnemyCamera = enemyCamera;
    zone->targetObject = leader;
    zone->EnemyInstruction = instruction;
    zone->instructText = text;
    zone->boxes = {box0, box1};
    // Arms the zone; with false, an entry stages nothing.
    zone->isRotate = true;
  }
  GameObject *mainCamera, *enemyCamera, *leader, *instruction, *box0, *box1;
  Text* text;
  DetectPlayer* zone;
};

struct TextCase {
  const char* zoneName;
  const char* instruction;
};

TEST(DetectPlayer, ShowsTheLeaderForTwoSecondsThenTheInstructionByTheZonesName) {
  // The last text differs from the others only in its capitals, and the comparison is exact, so
  // the zone's name must select the right one.
  for (const TextCase c : {TextCase{"HulkBoxCollider1", "Kill Leader To Jump To Next Level"},
                           TextCase{"SpiderCollider", "Kill Leader To Jump To Next Level"},
                           TextCase{"GangZone", "Kill Leader to Jump to next level"}}) {
    EnemyWorld w;
    Encounter e(w, c.zoneName);
    CharacterStatus& hero = w.player({10, 1, 0});
    // Lets the components start while the player is still outside.
    w.step(2);
    hero.transform().setPosition({0, 1, 0});  // walks in
    w.step(2);
    EXPECT_FALSE(e.mainCamera->activeSelf()) << c.zoneName;
    EXPECT_TRUE(e.enemyCamera->activeSelf());
    const Vec3 look = (e.leader->transform().position() - e.enemyCamera->transform().position()).normalized();
    EXPECT_GT(dot(e.enemyCamera->transform().forward(), look), 0.99f)
        << "the enemy camera looks at the leader";
    // Just past the two seconds of the leader's shot, when the cameras swap back and the
    // instruction replaces the boxes.
    w.seconds(2.1);
    EXPECT_TRUE(e.mainCamera->activeSelf());
    EXPECT_FALSE(e.enemyCamera->activeSelf());
    EXPECT_TRUE(e.instruction->activeSelf());
    EXPECT_FALSE(e.box0->activeSelf());
    EXPECT_FALSE(e.box1->activeSelf());
    EXPECT_EQ(e.text->text, c.instruction);

    e.zone->HideEnemyInsturctions();
    EXPECT_FALSE(e.instruction->activeSelf());
  }
}

TEST(DetectPlayer, ALeaderAlreadyDeadOrAnUnarmedZoneStagesNothing) {
  // Each pass breaks one condition and leaves the other met, so either one alone must stop the
  // staging.
  for (const bool leaderGone : {true, false}) {
    EnemyWorld w;
    Encounter e(w, "GangZone");
    if (leaderGone)
      e.leader->setActive(false);
    else
      e.zone->isRotate = false;
    CharacterStatus& hero = w.player({10, 1, 0});
    w.step(2);
    hero.transform().setPosition({0, 1, 0});
    // Longer than the whole two-second shot, so an instruction that came up late would be caught
    // too.
    w.seconds(2.5);
    EXPECT_TRUE(e.mainCamera->activeSelf()) << leaderGone;
    EXPECT_FALSE(e.enemyCamera->activeSelf());
    EXPECT_FALSE(e.instruction->activeSelf());
  }
}

// A dead body with RespawnMonsterC for the template "Thug".
struct RespawnWorld : EnemyWorld {
  RespawnWorld() {
    thug = &world.createObject("Thug");
    // Inactive, so the template itself is never taken for a live enemy; a copy has to be activated
    // to count.
    thug->setActive(false);
    body = &world.createObject("DeadBody");
    respawn = &body->addComponent<RespawnMonsterC>();
    respawn->enemy = thug;
  }
  // The tag is what makes the object a spawn point; without one, no copy appears.
  GameObject* spawnPoint(Vec3 at) {
    GameObject& p = world.createObject("Point");
    p.tag = "SpawnPoint";
    p.transform().setPosition(at);
    return &p;
  }
  // Skips the template and destroyed objects and compares the whole name, so a copy with a suffix
  // added to its name would not be found. Returns null when there is none.
  GameObject* liveThug() const {
    for (const auto& o : world.objects())
      if (!o->destroyed() && o.get() != thug && o->name == "Thug" && o->activeSelf()) return o.get();
    return nullptr;
  }
  GameObject* thug;
  GameObject* body;
  RespawnMonsterC* respawn;
};

TEST(RespawnMonster, BringsTheEnemyBackByItsExactNameNearASpawnPoint) {
  RespawnWorld w;
  w.spawnPoint({50, 0, 50});
  w.seconds(2.9);
  EXPECT_EQ(w.liveThug(), nullptr) << "not before the delay";
  // 3.1 seconds in all, just past the three-second delay.
  w.seconds(0.2);
  GameObject* copy = w.liveThug();
  ASSERT_NE(copy, nullptr) << "named exactly as the template, so the quest counts it";
  const Vec3 p = copy->transform().position();
  // The copy lands 0 to 10 units from the point along x and z and keeps the point's height.
  EXPECT_GE(p.x, 50);
  EXPECT_LE(p.x, 60);
  EXPECT_GE(p.z, 50);
  EXPECT_LE(p.z, 60);
  EXPECT_FLOAT_EQ(p.y, 0);
  // Taken while the body still exists; the check comes at about 4.15 seconds.
  const Handle<GameObject> body = w.body;
  EXPECT_TRUE(body);
  w.seconds(1.05);
  EXPECT_FALSE(body) << "the body goes a second after the copy appears";
}

TEST(RespawnMonster, WithoutASpawnPointNoCopyAndTheBodyGoesAfterFourSeconds) {
  RespawnWorld w;
  const Handle<GameObject> body = w.body;
  // The two checks, at 3.9 and 4.1 seconds, bracket the four-second limit.
  w.seconds(3.9);
  EXPECT_TRUE(body);
  w.seconds(0.2);
  EXPECT_FALSE(body);
  EXPECT_EQ(w.liveThug(), nullptr);
}

TEST(DeadBody, GoesAfterFourSecondsOfGameTime) {
  EnemyWorld w;
  GameObject& o = w.world.createObject("Body");
  o.addComponent<DeadBodyDestroy>();
  const Handle<GameObject> body = &o;
  w.seconds(3.9);
  EXPECT_TRUE(body);
  w.seconds(0.2);
  EXPECT_FALSE(body);
}

TEST(DeadBody, ABodyUnderTheGameOverSlowTimeShowsTheChosenCharactersModelAtFullSpeed) {
  for (const bool captain : {false, true}) {
    EnemyWorld w;
    // The count is the index of the model to show: 2 picks the third. The models start active, so
    // the other two must be hidden.
    gameplay::count(w.world) = 2;
    // At this scale four seconds of game time would take 4000 real ones, so the body has to
    // restore the scale itself, here within one frame.
    w.world.time().timeScale = 0.001f;
    GameObject& body = w.world.createObject("Body");
    std::vector<GameObject*> models;
    // This body gets no models, so only the time scale is checked for it.
    if (captain) {
      body.addComponent<CaptainDeathColor>();
    } else {
      auto& look = body.addComponent<DeathBodyColor>();
      for (int i = 0; i < 3; ++i) {
        models.push_back(&w.world.createObject("Model" + std::to_string(i)));
        look.models.push_back(models.back());
      }
    }
    w.step();
    EXPECT_EQ(w.world.time().timeScale, 1.0f) << captain;
    for (size_t i = 0; i < models.size(); ++i) EXPECT_EQ(models[i]->activeSelf(), i == 2) << i;
  }
}

}  // namespace
}  // namespace sd::test
