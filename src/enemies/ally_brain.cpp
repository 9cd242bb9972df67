/*
 * Each frame update() takes the first case that applies: wait out an attack or a freeze, rejoin a
 * far-off master, fight the nearest enemy, or follow the master. searchTarget() refreshes
 * `target`, walkTowards() turns and moves the object, and attack() runs as a routine over several
 * frames. The flag `attacking` joins them: while the routine holds it, update() returns at once,
 * so the ally neither walks nor picks a new target until the recovery ends.
 */
#include "enemies/ally_brain.hpp"

#include <algorithm>

#include "platform/actionkit/spawn.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd {

namespace {
constexpr float kSettleSpeed = 6;  // units per second downward while not on the ground
}

void AllyBrain::start() {
  gameObject().tag = tags::Ally;
  if (!attackPoint) attackPoint = &gameObject();
  controller_ = gameObject().getComponent<CharacterController>();
  status_ = gameObject().getComponent<CharacterStatus>();
}

void AllyBrain::searchTarget() {
  auto* physics = world().system<Physics>();
  if (!physics) return;
  const Vec3 here = transform().position();
  physics->overlapSphere(here, detectRange, QueryFilter{kAllLayers, {tags::Enemy}}, nearby_);
  GameObject* best = nullptr;
  float bestSq = 0;
  for (Collider* c : nearby_) {
    GameObject& o = c->gameObject();
    const float sq = (o.transform().position() - here).lengthSquared();
    if (!best || sq < bestSq) best = &o, bestSq = sq;
  }
  // Assigned even when nothing was found, so an enemy that has left the range is dropped and the
  // ally returns to following.
  target = best;
}

void AllyBrain::walkTowards(Vec3 point, float stopAt, float dt) {
  const Vec3 here = transform().position();
  const Vec3 flat{point.x - here.x, 0, point.z - here.z};
  const float d = flat.length();
  if (d > 1e-4f) transform().setForward(flat);
  CharacterController* controller = controller_.get();
  if (!controller) return;
  // The step is cut so that it ends on the stop distance. At speed 5 and dt 0.1 a full step is
  // 0.5, but 2.3 units from a point with stopAt 2 the ally moves 0.3. Inside that distance only
  // the downward settling remains.
  const float step = d > stopAt ? std::min(speed * dt, d - stopAt) : 0;
  controller->move(flat.normalized() * step + Vec3{0, -kSettleSpeed * dt, 0});
}

void AllyBrain::update() {
  if (attacking || (status_ && status_->freeze)) return;
  const float dt = time().deltaTime;
  GameObject* m = master.get();
  if (m && distance(m->transform().position(), transform().position()) > teleportDistance) {
    // Lands followDistance behind the master's back; searching and walking resume from there on
    // the next frame.
    transform().setPosition(m->transform().position() - m->transform().forward() * followDistance);
    return;
  }
  searchTarget();
  if (GameObject* t = target.get()) {
    const Vec3 there = t->transform().position();
    walkTowards(there, approachDistance, dt);  // also turns to face the enemy
    if (distance(there, transform().position()) <= approachDistance) startRoutine(attack());
  } else if (m) {
    walkTowards(m->transform().position(), followDistance, dt);
  }
}

Routine AllyBrain::attack() {
  attacking = true;
  co_await Wait(attackCast);
  if (const GameObject* hit = bulletPrefab.get()) {
    const Transform& at = attackPoint ? attackPoint->transform() : transform();
    GameObject& copy = spawnCopy(*hit, at.position(), at.rotation());
    // Without a status the hit is still spawned, but armed with 0 for both attack values.
    if (auto* projectile = copy.getComponent<ProjectileStatus>())
      projectile->Setting(status_ ? status_->atk : 0, status_ ? status_->matk : 0, "Player", &gameObject());
  }
  co_await Wait(attackDelay);
  attacking = false;
}

void AllyBrain::describe(Describer<AllyBrain>& d) {
  SD_FIELD(d, master);
  SD_FIELD(d, bulletPrefab);
  SD_FIELD(d, attackPoint);
  SD_FIELD(d, detectRange);
  SD_FIELD(d, approachDistance);
  SD_FIELD(d, followDistance);
  SD_FIELD(d, teleportDistance);
  SD_FIELD(d, speed);
  SD_FIELD(d, attackCast);
  SD_FIELD(d, attackDelay);
  SD_FIELD(d, target);
  SD_OP(d, SetMaster);
  SD_FIELD(d, attacking);
}
SD_REGISTER_COMPONENT(AllyBrain);

}  // namespace sd
