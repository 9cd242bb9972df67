// Explosions: who is knocked down within the radius, the ragdoll by name, the removal at 8.4 s
// and the restoring at 8.5 s, the frames the player's hits hold the pushes back, and an
// explosion with no centre.
#include "vehicles/explosion.hpp"

#include "enemies/ai_set.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/character_figures.hpp"
#include "player/character_status.hpp"
#include "support/live_copies.hpp"
#include "vehicle_fixture.hpp"

namespace sd::test {
namespace {

// The player stands at the origin and the ball is hidden, so explosions start from the player. The
// five ragdolls are hidden templates, of which the explosion spawns copies.
struct BlastWorld : VehicleWorld {
  BlastWorld() {
    player = &object("Player", {0, 1, 0});
    ballObject = &object("Ball", {0, 0.5f, 0});
    ballObject->setActive(false);
    auto& e = object("Controller").addComponent<ExplosionScript>();
    explosion = &e;
    e.Player = player;
    e.ball = ballObject;
    e.badguyRagdoll = &ragdoll("GangsterRagdoll");
    e.badGirlRagdoll = &ragdoll("GirlRagdoll");
    e.civilFatherRagDoll = &ragdoll("FatherRagdoll");
    e.civilMotherRagDoll = &ragdoll("MotherRagdoll");
    e.civilFemaleRagDoll = &ragdoll("FemaleRagdoll");
  }
  // Builds a template whose rigid body sits on a child, the torso, and not on the root; tests
  // therefore reach it with getComponentInChildren. "Bystander0" is only a starting model, which a
  // spawned copy can have replaced by that of the person it stands for.
  GameObject& ragdoll(std::string name) {
    GameObject& r = object(std::move(name));
    GameObject& torso = world.createObject("Torso");
    torso.transform().setParent(&r.transform(), false);
    torso.transform().setLocalPosition({0, 1, 0});
    torso.addComponent<BoxCollider>().size = {0.5f, 0.8f, 0.3f};
    torso.addComponent<Rigidbody>().mass = 20;
    auto& figure = r.addComponent<RagdollFigure>();
    figure.model = "Bystander0";
    figure.torso = &torso;
    r.setActive(false);
    return r;
  }
  // The tag decides what is built: only an "Enemy" gets a status and an AI. `brain` points to the
  // AI of the enemy made last and stays null in a world without one.
  GameObject& person(std::string name, std::string tag, Vec3 at) {
    GameObject& o = object(std::move(name), at);
    o.tag = std::move(tag);
    o.addComponent<CharacterController>();
    if (o.tag == "Enemy") {
      o.addComponent<CharacterStatus>();
      brain = &o.addComponent<AIsetC>();
    }
    return o;
  }
  int copies(const std::string& name) const { return test::liveCopies(world, name); }
  GameObject *player, *ballObject;
  ExplosionScript* explosion;
  AIsetC* brain = nullptr;
};

TEST(Explosion, AGangsterInsideTheRadiusBecomesAThrownRagdollAndOneOutsideIsUntouched) {
  // One unit inside and one unit outside the radius of 32, each in a world of its own.
  for (const float at : {31.0f, 33.0f}) {
    BlastWorld w;
    GameObject& gangster = w.person("Gangster", "Enemy", {at, 1, 0});
    w.step(2);
    w.explosion->StartExplosion();
    w.step(3);
    const bool inside = at < 32;
    EXPECT_EQ(!gangster.activeSelf(), inside) << at;
    EXPECT_EQ(w.brain->enabled(), !inside) << at;
    // Stops the test on a wrong count, because front() below needs a ragdoll in the list.
    ASSERT_EQ(w.copies("GangsterRagdoll"), inside ? 1 : 0) << at;
    if (inside) {
      const Rigidbody* body =
          ExplosionScript::destroyRag(w.world).front()->getComponentInChildren<Rigidbody>();
      EXPECT_GT(body->velocity().x, 0.5f) << "thrown away from the centre";
    }
  }
}

TEST(Explosion, ABystanderGetsItsRagdollWhichGoesAt8_4sBeforeItStandsAgainAt8_5s) {
  BlastWorld w;
  GameObject& father = w.person("MaleCiv", "civil", {5, 1, 0});
  // The model is on a child of the person, as the figure is drawn by an object below the one that
  // is knocked down. Its name differs from the template's "Bystander0", so the check for "Teacher"
  // cannot pass by chance.
  GameObject& look = w.object("Model");
  look.transform().setParent(&father.transform(), false);
  look.addComponent<CharacterModel>().model = "Teacher";
  GameObject& stranger = w.person("Passer", "civil", {-5, 1, 0});
  GameObject& gangster = w.person("Gangster", "Enemy", {0, 1, 6});
  w.step(2);
  // Set to something other than Moving, so that the last checks show the restoring sets the state
  // and does not merely leave it alone.
  w.brain->followState = AIState::Pausing;
  w.explosion->StartExplosion();
  w.step(2);
  ASSERT_EQ(w.copies("FatherRagdoll"), 1);
  // The father stands at x 5 with the centre at 0, so being thrown away from the centre shows as a
  // positive x speed.
  const Rigidbody* thrown = ExplosionScript::destroyRag(w.world).front()->getComponentInChildren<Rigidbody>();
  EXPECT_GT(thrown->velocity().x, 5) << "near the centre: thrown hard";
  EXPECT_GT(thrown->velocity().y, 2) << "and upwards";
  EXPECT_EQ(ExplosionScript::destroyRag(w.world).front()->getComponent<RagdollFigure>()->model, "Teacher")
      << "drawn as the person it stands for";
  EXPECT_FALSE(stranger.activeSelf()) << "hidden and recorded, with no ragdoll of its name";
  // The father, the stranger and the gangster: people are recorded for restoring whether or not a
  // ragdoll took their place.
  EXPECT_EQ(ExplosionScript::Enemies(w.world).size(), 3u);
  // Two frames, 0.04 s, have already run. The wait ends between the removal at 8.4 s and the
  // restoring at 8.5 s, and the 0.1 s that follows leads to 8.52 s, just past the second.
  w.seconds(8.38);  // 8.42 s after the start
  EXPECT_EQ(w.copies("FatherRagdoll"), 0) << "removed at 8.4 s";
  EXPECT_FALSE(father.activeSelf()) << "not before 8.5 s";
  w.seconds(0.1);
  EXPECT_TRUE(father.activeSelf());
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_EQ(father.transform().position(), (Vec3{5, 1, 0})) << "stands where it was";
  EXPECT_TRUE(gangster.activeSelf());
  EXPECT_TRUE(w.brain->enabled());
  EXPECT_EQ(w.brain->followState, AIState::Moving);
  EXPECT_TRUE(ExplosionScript::Enemies(w.world).empty());
}

TEST(Explosion, ThePlayersHitsInRangeHoldTheLaterPushesBackAFrameEach) {
  // Frames from the start to the crate's push: one for the explosion's own wait, plus one per
  // hit body listed before the crate.
  for (const int hits : {0, 2}) {
    BlastWorld w;
    for (int i = 0; i < hits; ++i) {
      // The hit bodies stand at x 1 and 2 and are made before the crate at x 6.
      GameObject& melee = w.object("Melee(Clone)", {1.0f + i, 0.5f, 0});
      melee.addComponent<SphereCollider>();
      melee.addComponent<Rigidbody>().useGravity = false;
    }
    GameObject& crate = w.object("Crate", {6, 0.5f, 0});
    crate.addComponent<BoxCollider>();
    auto& crateBody = crate.addComponent<Rigidbody>();
    // Without gravity the crate gains no speed by falling, so the first speed above 0.1 comes from
    // the push.
    crateBody.useGravity = false;
    w.step(2);
    w.explosion->StartExplosion();
    int frames = 0;
    // The limit ends the loop when no push comes; the count is then 10, which fails the check for
    // either case.
    while (crateBody.velocity().length() < 0.1f && frames < 10) {
      w.step();
      ++frames;
    }
    // No hits give 1 frame, two hits give 3.
    EXPECT_EQ(frames, 1 + hits) << hits;
  }
}

// The gangster is 3 units away, far inside the radius, so only the lack of a centre can spare him.
// The fixture has already hidden the ball, which leaves just the player to hide.
TEST(Explosion, WithThePlayerAndTheBallHiddenNothingHappens) {
  BlastWorld w;
  GameObject& gangster = w.person("Gangster", "Enemy", {3, 1, 0});
  w.player->setActive(false);
  w.step(2);
  w.explosion->StartExplosion();
  w.step(3);
  EXPECT_TRUE(gangster.activeSelf());
  EXPECT_EQ(w.copies("GangsterRagdoll"), 0);
}

}  // namespace
}  // namespace sd::test
