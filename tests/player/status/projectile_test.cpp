// Projectiles: the damage roll, the side test, and what a landed hit does (popup, hit
// effect, knock-back message, removal unless it penetrates).
#include <algorithm>

#include "fight_fixture.hpp"
#include "platform/actionkit/damage_popup.hpp"
#include "platform/actionkit/enemy_health_display.hpp"

namespace sd::test {
namespace {

// Setting rolls totalDamage anew on each call, so the loop samples the whole range; 4000 rolls are
// meant to be enough for both ends to turn up. The magic attack of 99 is passed along to show that
// it stays out of a physical roll.
TEST(ProjectileRoll, VarianceFifteenOnAttackFiveDealsTwelveToTwentySeven) {
  FightWorld w;
  ProjectileStatus& p = w.projectile("Player", {0, 50, 0}, 5);
  w.step();  // start clamps the variance
  int lo = 1000, hi = -1000;
  for (int i = 0; i < 4000; ++i) {
    p.Setting(5, 99, "Player", nullptr);
    lo = std::min(lo, p.totalDamage);
    hi = std::max(hi, p.totalDamage);
  }
  EXPECT_EQ(lo, 12);
  EXPECT_EQ(hi, 27);
  EXPECT_EQ(p.playerAttack, 5);
  p.AttackType = 1;
  p.Setting(5, 99, "Player", nullptr);
  EXPECT_EQ(p.playerAttack, 99) << "magic takes the magic attack";
}

// The variance is held between 1 and 100: 0 and -5 become 1, 150 becomes 100, and 40 passes
// unchanged. The laser flag is set by hand and must be off again after start on this shot, which
// has only a sphere collider.
TEST(ProjectileRoll, VarianceIsClampedAtStart) {
  for (const auto& [given, clamped] :
       {std::pair{0, 1}, std::pair{-5, 1}, std::pair{150, 100}, std::pair{40, 40}}) {
    FightWorld w;
    ProjectileStatus& p = w.projectile("Player", {0, 50, 0});
    p.variance = given;
    p.laser = true;
    w.step();
    EXPECT_EQ(p.variance, clamped) << given;
    EXPECT_FALSE(p.laser);
  }
}

// The table is not symmetric: an enemy's shot hits an Ally, but a shot tagged Ally does not hit an
// Enemy. Shot and target share one position, so they overlap from the start and only the tags
// decide.
TEST(ProjectileHit, OnlyTheOpposingSideIsHit) {
  struct Case {
    const char* shooter;
    const char* target;
    bool hit;
  };
  const Case cases[] = {
      {"Player", "Enemy", true}, {"Player", "Player", false}, {"Player", "Ally", false},
      {"Enemy", "Player", true}, {"Enemy", "Ally", true},     {"Enemy", "Enemy", false},
      {"Enemy", "civil", false}, {"Ally", "Enemy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shooter) + " -> " + c.target);
    FightWorld w;
    CharacterStatus& target = w.fighter("Target", c.target, {0, 1, 0});
    ProjectileStatus& p = w.projectile(c.shooter, {0, 1, 0});
    p.damage = 10;
    p.damageMax = 11;
    p.variance = 1;
    // The helper has already armed the shot with its default damage. Setting is called again after
    // the fields change because the roll happens inside it.
    p.Setting(20, 0, c.shooter, nullptr);
    const Handle<GameObject> shot = &p.gameObject();  // freed once it goes
    w.step(2);
    // Any health below 100 counts as a hit, so this check does not depend on the amount rolled.
    // From here on the shot is reached only through its handle, since p refers to freed memory
    // after a hit.
    EXPECT_EQ(target.health < 100, c.hit);
    EXPECT_EQ(!shot, c.hit) << "a miss flies on";
  }
}

TEST(ProjectileHit, ALandedHitShowsItsPopupSparksKnocksBackAndGoes) {
  // Both kinds of shot must have the same effects on the target; they differ only in whether the
  // projectile is still there afterwards.
  for (const bool penetrate : {false, true}) {
    SCOPED_TRACE(penetrate ? "penetrating" : "plain");
    FightWorld w;
    w.loadFight();
    GameObject* popupTemplate = w.world.findByPath("Templates/Popup");
    GameObject* spark = w.world.findByPath("Templates/Spark");
    GameObject& thug = *w.world.find("Thug");
    CharacterStatus& status = *thug.getComponent<CharacterStatus>();
    GameObject& shooter = *w.world.find("Hero");
    auto& display = shooter.addComponent<EnemyHealthDisplay>();

    // The thug stands at x = 10 and the shot half a unit beside it. That gap lets the popup check
    // below tell the target's position from the projectile's.
    ProjectileStatus& p = w.projectile("Player", {9.5f, 1, 0});
    p.Popup = popupTemplate;
    p.hitEffect = spark;
    p.flinch = true;
    p.penetrate = penetrate;
    p.damage = 30;
    p.damageMax = 31;
    p.variance = 1;
    p.Setting(0, 0, "Player", &shooter);
    const int rolled = p.totalDamage;
    const Handle<GameObject> shot = &p.gameObject();  // a plain shot is freed once it hits
    w.step(2);

    // The fixture's thug starts with 30 health and a defence of 10. A roll of 30, for example,
    // takes 20 and leaves 10. The rolled value is read back because the variance can shift it.
    EXPECT_EQ(status.health, 30 - (rolled - 10));
    GameObject* popup = w.world.find("Popup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getComponent<DamagePopup>()->text, std::to_string(rolled - 10));
    EXPECT_NEAR(popup->transform().position().x, 10, 0.1f) << "a player hit pops up at the target";
    EXPECT_NE(w.world.find("Spark(Clone)"), nullptr);
    // The health display sits on the shooter, and the hit fills it in with the target, its name
    // and its health. Its maximum is 100 although the thug entered the fight with 30.
    EXPECT_EQ(display.target.get(), &thug);
    EXPECT_EQ(display.maxHealth, 100);
    EXPECT_EQ(display.targetName, "Thug");
    EXPECT_EQ(display.shownHealth(), status.health);
    EXPECT_EQ(!shot, !penetrate);
    // Only a penetrating shot still exists here, so only then may p be read.
    if (penetrate) {
      EXPECT_EQ(p.popDamage, std::to_string(rolled - 10));
    }
    w.seconds(0.6);
    EXPECT_EQ(w.world.find("Popup(Clone)"), nullptr) << "the popup removes itself";
  }
}

// Stands in for whatever reacts to a knock-back: it counts the calls and keeps the last direction.
// Listing Flinch in describe is what lets the projectile's message reach it.
class FlinchProbe : public Component {
 public:
  static void describe(Describer<FlinchProbe>& d) { SD_OP(d, Flinch); }
  void Flinch(Vec3 dir) {
    ++calls;
    last = dir;
  }
  int calls = 0;
  Vec3 last;
};
SD_REGISTER_COMPONENT(FlinchProbe);

// The shot at x = -0.6 lies 0.6 from the hero, yet the direction arrives as (1, 0, 0), so it is
// normalised. One call in two frames means that a single contact sends a single message.
TEST(ProjectileHit, FlinchSendsTheDirectionFromProjectileToTarget) {
  FightWorld w;
  CharacterStatus& hero = w.fighter("Hero", "Player", {0, 1, 0});
  auto& probe = hero.gameObject().addComponent<FlinchProbe>();
  ProjectileStatus& p = w.projectile("Enemy", {-0.6f, 1, 0});
  p.flinch = true;
  w.step(2);
  ASSERT_EQ(probe.calls, 1);
  EXPECT_NEAR(probe.last.x, 1, 1e-4);
  EXPECT_NEAR(probe.last.length(), 1, 1e-4);
}

// The post is tagged Enemy so that it passes the side test and the hit gets as far as looking for
// a status. Finding none must neither use up the shot nor stop the run.
TEST(ProjectileHit, ATargetWithoutStatusIsLoggedAndTheProjectileStays) {
  FightWorld w;
  GameObject& post = w.world.createObject("Post");
  post.tag = "Enemy";
  post.addComponent<BoxCollider>();
  ProjectileStatus& p = w.projectile("Player", {0, 0, 0});
  log::Capture capture;
  w.step();
  p.transform().translate({0.01f, 0, 0});  // a moved collider meets the static post
  w.step();
  EXPECT_TRUE(capture.contains("has no CharacterStatus"));
  EXPECT_FALSE(p.gameObject().destroyed()) << "it flies on";
}

}  // namespace
}  // namespace sd::test

namespace sd::test {
namespace {

// Three rounds of spawn, hit and park must all use one object. Each round checks that nothing is
// left from the hit before: the component is enabled again and popDamage is empty.
TEST(ProjectilePool, ALandedShotIsParkedAndHandedOutAgainAsFresh) {
  FightWorld w;
  CharacterStatus& thug = w.fighter("Thug", "Enemy", {0, 1, 0});
  GameObject& templates = w.world.createObject("Templates");
  // Only the parent is switched off. The template under it stays idle, while its own active flag
  // remains set, so a copy placed outside this parent can run at once.
  templates.setActive(false);
  GameObject& shot = w.world.createObject("Shot");
  shot.transform().setParent(&templates.transform());
  auto& sphere = shot.addComponent<SphereCollider>();
  sphere.radius = 0.3f;
  sphere.isTrigger = true;
  auto& armed = shot.addComponent<ProjectileStatus>();
  armed.damage = 10;
  armed.damageMax = 11;
  armed.variance = 1;
  auto& pool = shot.addComponent<SpawnPool>();

  GameObject* first = nullptr;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    GameObject& copy = spawnCopy(shot, {-0.6f, 1, 0}, Quat{});
    if (!first) first = &copy;
    EXPECT_EQ(&copy, first) << "the same copy each time";
    auto* p = copy.getComponent<ProjectileStatus>();
    EXPECT_TRUE(p->enabled());
    EXPECT_EQ(p->popDamage, "") << "fresh from the template";
    p->Setting(20, 0, "Player", nullptr);
    const int before = thug.health;
    const int rolled = p->totalDamage;
    w.step(2);
    // The fighter has no defence, so the whole roll comes off. The exact sum also needs the thug
    // to stay above zero through all three rounds, as health stops there.
    EXPECT_EQ(thug.health, before - rolled);
    EXPECT_FALSE(p->enabled()) << "parked";
    EXPECT_LT(copy.transform().position().y, -1000);
    // Two more frames show that the parked copy, disabled and far below the level, deals no second
    // hit.
    w.step(2);
    EXPECT_EQ(thug.health, before - rolled) << "a parked shot hits nothing";
  }
  // One copy after three rounds proves reuse, and that same copy is waiting in the pool at the
  // end.
  EXPECT_EQ(pool.copies(), 1u);
  EXPECT_EQ(pool.parked(), 1u);
}

}  // namespace
}  // namespace sd::test
