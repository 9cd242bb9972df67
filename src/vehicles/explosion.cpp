/*
 * Pushes loose bodies away from a centre, swaps people nearby for ragdolls and later puts the
 * people back. StartExplosion starts three routines at once: one does the blast on the next frame,
 * the other two wait and then clean up. They meet only in two run-wide lists, the hidden people
 * and the spawned ragdolls, which knockDown fills and the clean-up routines empty. Since the lists
 * belong to the world, the clean-up of one ExplosionScript also handles what another has knocked
 * down.
 */
#include "vehicles/explosion.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/ai_set.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/character_figures.hpp"
#include "scripting/dogsactive.hpp"

namespace sd {

namespace {
// Holds handles because the entries can outlive their objects; a handle whose object is gone reads
// as null and is skipped.
struct ExplosionRun {
  std::vector<Handle<Collider>> Enemies;
  std::vector<Handle<GameObject>> destroyRag;
};
// The ragdolls go just before the people come back, so both are never seen together.
constexpr double kRagdollSeconds = 8.4;
constexpr double kRestoreSeconds = 8.5;

// Compares bodies by identity, so that several colliders of one body add it only once.
bool contains(const std::vector<ExplosionScript::Thrown>& list, const Rigidbody* body) {
  return std::any_of(list.begin(), list.end(), [body](const auto& t) { return t.body.get() == body; });
}
}  // namespace

std::vector<Handle<Collider>>& ExplosionScript::Enemies(World& world) {
  return world.run().get<ExplosionRun>().Enemies;
}
std::vector<Handle<GameObject>>& ExplosionScript::destroyRag(World& world) {
  return world.run().get<ExplosionRun>().destroyRag;
}

// The clean-up timers run even when the blast finds no centre and ends early.
void ExplosionScript::StartExplosion() {
  startRoutine(explode());
  startRoutine(removeRagdolls());
  startRoutine(restorePeople());
}
void ExplosionScript::DestroyRagDolls() { startRoutine(removeRagdolls()); }
void ExplosionScript::ActiveChracters() { startRoutine(restorePeople()); }

void ExplosionScript::knockDown(Collider& person, const GameObject* ragdoll, std::vector<Thrown>& thrown) {
  GameObject& o = person.gameObject();
  // The person is listed even without a ragdoll, since restorePeople shows again only what is in
  // this list.
  Enemies(world()).push_back(&person);
  const Vec3 at = o.transform().position();
  const Quat facing = o.transform().rotation();
  const CharacterModel* look = o.getComponentInChildren<CharacterModel>();
  std::string model = look ? look->model : std::string{};
  // Without a ragdoll the person simply disappears until the restore.
  if (!ragdoll) {
    o.setActive(false);
    return;
  }
  GameObject& copy = spawnCopy(*ragdoll, at, facing);
  destroyRag(world()).push_back(&copy);
  // The ragdoll wears the figure of the person it stands for.
  if (auto* figure = copy.getComponent<RagdollFigure>(); figure && !model.empty())
    figure->model = std::move(model);
  o.setActive(false);
  // The ragdoll's push is shared by all its parts by their mass: pushed at its first body alone,
  // a joined ragdoll tears its joints apart in the first step, and ends up with the same speed.
  const std::vector<Rigidbody*> parts = copy.getComponentsInChildren<Rigidbody>();
  float total = 0;
  for (const Rigidbody* p : parts) total += p->mass;
  // Masses 2, 3 and 5 get shares 0.2, 0.3 and 0.5, so each part gains the same speed from an equal
  // impulse per mass. With a total of 0 each part takes the full push.
  for (Rigidbody* p : parts) thrown.push_back({p, total > 0 ? p->mass / total : 1.0f});
}

Routine ExplosionScript::explode() {
  GameObject* centre = Player.get();
  if (!centre)
    if (const auto* roots = world().findObjectOfType<dogsactive>()) centre = roots->getActivePlayer();
  // The ball is the fallback when the player is missing or hidden, as it is while converted. A
  // Player that is set but inactive leads straight here, without asking the scene roots.
  if (!centre || !centre->activeInHierarchy()) centre = ball.get();
  if (!centre || !centre->activeInHierarchy()) co_return;
  const Handle<GameObject> centreHandle = centre;
  co_await NextFrame();
  // The centre may have been destroyed during the frame's wait, so it is read again from the
  // handle.
  centre = centreHandle.get();
  auto* physics = world().system<Physics>();
  if (!centre || !physics) co_return;

  // With multiple 2 the sphere reaches 8 units, and an explosion value of 100 gives a strength of
  // 200 below.
  const float radius = multiple * 4;
  physics->overlapSphere(centre->transform().position(), radius, nearby_);
  // Handles: a body may go while the pushes wait a frame.
  std::vector<Thrown> thrown;
  for (Collider* c : nearby_) {
    Rigidbody* body = c->attachedRigidbody();
    GameObject& o = c->gameObject();
    if (body && !contains(thrown, body)) {
      // A loose body takes the whole push. This also covers people with a rigidbody of their own,
      // who are thrown instead of being replaced.
      thrown.push_back({body, 1.0f});
    } else if (o.compareTag(tags::Enemy) && !contains(thrown, body)) {
      const std::string_view name = o.name;
      if (name == "Gangster") {
        // The brain is switched off before the object is hidden; restorePeople switches it on
        // again.
        if (auto* brain = o.getComponent<AIsetC>()) brain->setEnabled(false);
        knockDown(*c, badguyRagdoll.get(), thrown);
      } else if (name == "Gangster_Female") {
        knockDown(*c, badGirlRagdoll.get(), thrown);
      }
    } else if (o.compareTag(tags::civil)) {
      const std::string_view name = o.name;
      // A civilian with another name gets no ragdoll and is only hidden.
      const GameObject* ragdoll = name == "femaleCiv"   ? civilFemaleRagDoll.get()
                                  : name == "motherCiv" ? civilMotherRagDoll.get()
                                  : name == "MaleCiv"   ? civilFatherRagDoll.get()
                                                        : nullptr;
      knockDown(*c, ragdoll, thrown);
    }
  }
  const float strength = explosion * multiple;
  for (const Thrown& t : thrown) {
    Rigidbody* body = t.body.get();
    if (!body) continue;
    const GameObject& o = body->gameObject();
    if (o.name == "Melee(Clone)" || o.compareTag(ballTag_)) {
      // Each skipped body costs a frame, so the pushes after it land later; that is why bodies and
      // centre are read from handles on every pass.
      co_await NextFrame();  // the player's own hits and the ball are not pushed
      continue;
    }
    if (GameObject* c = centreHandle.get())
      body->addExplosionForce(strength * t.share, c->transform().position(), radius, multiple,
                              ForceMode::Impulse);
  }
}

Routine ExplosionScript::removeRagdolls() {
  co_await Wait(kRagdollSeconds);
  // The list is shared, so the first timer to end clears it all: ragdolls from a second blast 5
  // seconds after the first last only about 3.4 seconds.
  auto& ragdolls = destroyRag(world());
  for (const Handle<GameObject>& r : ragdolls)
    if (GameObject* o = r.get()) world().destroy(*o);
  ragdolls.clear();
}

Routine ExplosionScript::restorePeople() {
  co_await Wait(kRestoreSeconds);
  auto& people = Enemies(world());
  for (const Handle<Collider>& p : people) {
    Collider* c = p.get();
    if (!c) continue;  // gone with a scene change
    GameObject& o = c->gameObject();
    o.setActive(true);
    // Civilians only need to be shown; the steps below reset the brain of the others, so that they
    // start moving again.
    if (o.compareTag(tags::civil)) continue;
    if (auto* brain = o.getComponent<AIsetC>()) {
      brain->freeze = false;
      brain->setEnabled(true);
      brain->followState = AIState::Moving;
    }
  }
  // Emptied so that a later restore does not show these people again or reset their state.
  people.clear();
}

void ExplosionScript::describe(Describer<ExplosionScript>& d) {
  SD_FIELD(d, multiple);
  SD_FIELD(d, ball);
  SD_FIELD(d, explosion);
  SD_FIELD(d, Player);
  SD_FIELD(d, badguyRagdoll);
  SD_FIELD(d, badGirlRagdoll);
  SD_FIELD(d, civilFemaleRagDoll);
  SD_FIELD(d, civilFatherRagDoll);
  SD_FIELD(d, civilMotherRagDoll);
  SD_OP(d, StartExplosion);
  SD_OP(d, DestroyRagDolls);
  SD_OP(d, ActiveChracters);
}
SD_REGISTER_COMPONENT(ExplosionScript);

}  // namespace sd
