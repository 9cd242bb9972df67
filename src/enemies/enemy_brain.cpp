/*
 * The shared state machine of the enemy brains: Idle wakes into Moving, Moving closes in and
 * starts the derived class's attack(), and strike() chooses between another attack, walking and
 * Idle. update() searches for a target first, then handles knock-back, then the current state.
 * `freeze` is the link to the routines: beginAttack() or skillRoutine() sets it and update()
 * leaves the state alone until it is cleared. Flinch() interrupts through `cancelAttack`, which
 * the routines read after their cast time, just before the hit.
 */
#include "enemies/enemy_brain.hpp"

#include <cmath>

#include "platform/actionkit/spawn.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd {

namespace {
constexpr AnimatorId kRun{"run"};
constexpr AnimatorId kHurt{"hurt"};
// A hurt brain searches this much farther than its detection range: past its give-up
// distance, so a fighter shot from afar always finds its attacker.
constexpr float kHurtSearchMargin = 3;
// Wakes only for a target at most this far above or below it, units.
constexpr float kWakeHeight = 4;
// Knock-back speed as a multiple of the knock direction, units per second.
constexpr float kKnockSpeed = 6;
// Together with kKnockSpeed this pushes a flinching brain back about 6 * 0.2 = 1.2 units.
constexpr double kKnockSeconds = 0.2;
constexpr float kWalkFade = 0.2f;
// Legacy hurt clip plays over walking and attacks.
constexpr int kHurtLayer = 10;
// Brains stand on the ground: a brain that is not on something settles at this speed (units
// per second), as a character controller knows no gravity of its own.
constexpr float kSettleSpeed = 6;
}  // namespace

void EnemyBrain::start() {
  GameObject& self = gameObject();
  self.tag = tags::Enemy;
  if (!attackPoint) attackPoint = &self;
  if (!mainModel) mainModel = &self;
  status_ = self.getComponent<CharacterStatus>();
  controller_ = self.getComponent<CharacterController>();
  voice_ = self.getComponent<AudioSource>();
  if (!status_) {
    log::error("{} on '{}': no CharacterStatus on the object; the brain stays idle", typeName(), self.path());
    // searchTarget() and update() use status_ without testing it, so the brain must not run
    // without one.
    setEnabled(false);
    return;
  }
  status_->useMecanim = useMecanim;
  status_->mainModel = mainModel;
  // Hits are armed from these copies, so a later change to the status does not by itself change
  // them.
  atk = status_->atk;
  matk = status_->matk;
  followState = AIState::Idle;
  if (!useMecanim) {
    legacy_ = mainModel->getComponent<Animation>();
    if (Animation* a = legacy_.get()) {
      if (!idleAnimation.empty()) a->play(idleAnimation.name);
      if (!hurtAnimation.empty())
        if (AnimationState* hurt = a->state(hurtAnimation.name)) hurt->layer = kHurtLayer;
    }
  } else if (!animator) {
    animator = mainModel->getComponent<Animator>();
  }
}

void EnemyBrain::searchTarget() {
  // A brain with a detection range of 20 and a give-up distance of 30 searches 20 units around it
  // at full health and 53 once hurt.
  const float radius =
      status_->health < status_->maxHealth ? detectRange + lostSight + kHurtSearchMargin : detectRange;
  auto* physics = world().system<Physics>();
  if (!physics) return;
  const Vec3 here = transform().position();
  // The index keeps only players and allies: the crowd around costs nothing.
  physics->overlapSphere(here, radius, QueryFilter{kAllLayers, {tags::Player, tags::Ally}}, nearby_);
  GameObject* best = nullptr;
  float bestSq = 0;
  for (Collider* c : nearby_) {
    GameObject& o = c->gameObject();
    const float sq = (o.transform().position() - here).lengthSquared();
    if (!best || sq < bestSq) best = &o, bestSq = sq;  // strictly nearer: the first found wins ties
  }
  // Finding nobody keeps the old target, so a player who slips out of range is still pursued until
  // the Moving case gives up.
  if (best) followTarget = best;
}

void EnemyBrain::update() {
  searchTarget();
  if (useMecanim)
    if (Animator* a = animator.get()) a->setBool(kHurt, flinch);
  CharacterController* controller = controller_.get();
  const float dt = time().deltaTime;
  // The knock-back replaces the whole frame: no settling, no facing and no state change until the
  // flag drops.
  if (flinch) {
    if (controller) controller->move(knock * (kKnockSpeed * dt));
    return;
  }
  // A walking step carries its own downward part, so settling here too would double the fall.
  if (controller && !controller->isGrounded() && followState != AIState::Moving)
    controller->move(Vec3{0, -kSettleSpeed * dt, 0});
  GameObject* t = target();
  if (freeze || status_->freeze || !t) return;

  const Vec3 here = transform().position();
  const Vec3 there = t->transform().position();
  // The target is taken at the brain's own height, so this ignores how far above or below it
  // stands; the Moving case measures the full distance instead.
  const float horizontal = (Vec3{there.x, here.y, there.z} - here).length();
  switch (followState) {
    case AIState::Idle:
      distance = horizontal;
      // A hurt brain wakes whatever the distance or height of its target; a healthy one needs the
      // target within range and at nearly its own level.
      if (status_->health < status_->maxHealth ||
          (horizontal < detectRange && std::fabs(there.y - here.y) <= kWakeHeight))
        goMoving();
      break;
    case AIState::Moving: {
      const float d = (there - here).length();
      if (d <= approachDistance) {
        // Leaving Moving before the routine starts keeps the next frame from launching a second
        // attack.
        followState = AIState::Pausing;
        stopWalkAnimation();
        startRoutine(attack());
      } else if (d >= lostSight) {
        // The refill also lets the brain rest: with health still short, the Idle case would send
        // it walking again on the next frame.
        status_->health = status_->maxHealth;
        followState = AIState::Idle;
        stopWalkAnimation();
      } else {
        // The step uses the facing from the frame before; the turn that follows steers the next
        // one.
        if (controller)
          controller->move(transform().forward() * (speed * dt) + Vec3{0, -kSettleSpeed * dt, 0});
        faceTarget();
      }
      break;
    }
    case AIState::Pausing:
      // Reached when no attack freezes the brain; it watches the target and sets off again once
      // that is out of reach.
      faceTarget();
      distance = horizontal;
      if (distance > approachDistance) goMoving();
      break;
    case AIState::Patrol:
      break;
  }
}

float EnemyBrain::distanceTo(const GameObject& t) const {
  return (t.transform().position() - transform().position()).length();
}

void EnemyBrain::faceTarget() {
  GameObject* t = target();
  if (!t) return;
  const Vec3 here = transform().position();
  const Vec3 there = t->transform().position();
  const Vec3 flat{there.x - here.x, 0, there.z - here.z};
  // A target straight above, below or on the same spot gives no direction to face, so the old
  // facing is kept.
  if (flat.lengthSquared() > 1e-8f) transform().setForward(flat);
}

void EnemyBrain::goMoving() {
  followState = AIState::Moving;
  startWalkAnimation();
}

void EnemyBrain::startWalkAnimation() {
  if (useMecanim) {
    if (Animator* a = animator.get()) a->setBool(kRun, true);
  } else if (Animation* a = legacy_.get(); a && !movingAnimation.empty()) {
    a->crossFade(movingAnimation.name, kWalkFade);
  }
}

void EnemyBrain::stopWalkAnimation() {
  if (useMecanim) {
    if (Animator* a = animator.get()) a->setBool(kRun, false);
  } else if (Animation* a = legacy_.get(); a && !idleAnimation.empty()) {
    a->crossFade(idleAnimation.name, kWalkFade);
  }
}

void EnemyBrain::playAnimation(const std::string& name) {
  if (name.empty()) return;
  if (useMecanim) {
    if (Animator* a = animator.get()) a->play(name);
  } else if (Animation* a = legacy_.get()) {
    a->play(name);
  }
}

void EnemyBrain::playVoice(const AudioClip& clip) {
  AudioSource* source = voice_.get();
  if (clip.empty() || !source) return;
  source->clip = clip;
  source->play();
}

OnCutShort EnemyBrain::beginAttack() {
  // Cleared at the start, or a flinch that came before this attack would cancel it.
  cancelAttack = false;
  freeze = true;
  attacking = true;
  // The caller has to keep the returned guard for as long as its routine runs. If the routine is
  // cut short, this clears `freeze`, which would otherwise hold update() still for good.
  const auto release = [this] {  // walks on, and attacks again in reach
    freeze = attacking = false;
    followState = AIState::Moving;
  };
  return OnCutShort(*this, release);
}

// Second half of an attack, awaited by attack() after its cast time: the hit, the recovery and the
// choice of what comes next.
Routine EnemyBrain::strike(Handle<GameObject> hit, float repeatReach) {
  // A flinch during the cast ends here, with no hit and no recovery; Flinch() has already set the
  // state to Moving.
  if (cancelAttack) {
    freeze = false;
    attacking = false;
    co_return;
  }
  if (!flinch) playVoice(attackVoice);
  spawnHit(hit.get());
  // From the hit on, a flinch no longer ends the routine, because `cancelAttack` is not read
  // again.
  co_await Wait(attackDelay);
  // Cleared before the choice below, since clearing after a repeat has started could wipe the
  // flags the new attack sets.
  freeze = false;
  attacking = false;
  startWalkAnimation();

  GameObject* t = target();
  if (!t) {
    stopWalkAnimation();
    followState = AIState::Idle;
  } else if (distanceTo(*t) <= repeatReach) {
    // With a repeat reach of 2, a target at 1.5 units is attacked again at once, while one at 3
    // sends the brain back to Moving, where approachDistance decides.
    faceTarget();
    startRoutine(attack());
  } else {
    goMoving();
  }
}

void EnemyBrain::spawnHit(const GameObject* hit) {
  if (!hit) {
    // Logged once per brain, so repeated attacks do not flood the log.
    if (!warnedHit_) log::error("{} on '{}': no hit template to spawn", typeName(), gameObject().path());
    warnedHit_ = true;
    return;
  }
  const GameObject* point = attackPoint.get();
  // An attack point destroyed since the start falls back to the brain's own position.
  const Transform& at = point ? point->transform() : transform();
  GameObject& copy = spawnCopy(*hit, at.position(), at.rotation());
  if (auto* projectile = copy.getComponent<ProjectileStatus>())
    projectile->Setting(atk, matk, "Enemy", &gameObject());
}

void EnemyBrain::Flinch(Vec3 /*dir*/) {
  if (stability) return;
  if (status_ && status_->health > 0) playVoice(hurtVoice);
  cancelAttack = true;
  // Facing comes before the knock is taken: the push is straight back from the brain's facing,
  // away from its target, and the direction passed in plays no part.
  faceTarget();
  knock = -transform().forward();
  // A brain switched off mid-flinch (its group hidden by the level) comes back standing.
  startRoutine(holdFlag(*this, flinch, kKnockSeconds));
  if (!useMecanim)
    if (Animation* a = legacy_.get()) {
      // The hurt clip starts at once on its high layer, while the walk fades in beneath it and
      // shows when the clip ends.
      if (!hurtAnimation.empty()) a->playQueued(hurtAnimation.name, QueueMode::PlayNow);
      if (!movingAnimation.empty()) a->crossFade(movingAnimation.name, kWalkFade);
    }
  // Set from any state, so a hit also rouses an idle brain.
  followState = AIState::Moving;
}

// The cast time and delay passed in are not used; skillRoutine() waits attackCast and attackDelay
// instead.
void EnemyBrain::ActivateSkill(Handle<GameObject> skill, float /*castTime*/, float /*delay*/,
                               std::string anim, float dist) {
  startRoutine(skillRoutine(std::move(skill), std::move(anim), dist));
}

// The handle and the name are taken by value because the routine outlives the call that started
// it.
Routine EnemyBrain::skillRoutine(Handle<GameObject> skill, std::string anim, float dist) {
  cancelAttack = false;
  GameObject* t = target();
  if (flinch || !t) co_return;
  // Refused when the target is at `dist` or beyond, when the brain is silenced or frozen by its
  // status, or while another skill is being cast.
  if (distanceTo(*t) >= dist || status_->silence || status_->freeze || castSkill) co_return;
  freeze = true;
  castSkill = true;
  const auto release = [this] { freeze = castSkill = false; };
  const OnCutShort guard(*this, release);
  playAnimation(anim);
  co_await Wait(attackCast);
  // As in strike(), a flinch during the cast drops the hit and the recovery.
  if (cancelAttack) {
    freeze = false;
    castSkill = false;
    co_return;
  }
  spawnHit(skill.get());
  co_await Wait(attackDelay);
  // Unlike strike(), this chooses no next move: the state is untouched, so update() goes on from
  // where it stood.
  freeze = false;
  castSkill = false;
  startWalkAnimation();
}

// Derived brains take these fields over through inherit<EnemyBrain>() and register themselves;
// this base class is not registered here.
void EnemyBrain::describe(Describer<EnemyBrain>& d) {
  SD_FIELD(d, mainModel);
  SD_FIELD(d, followTarget);
  SD_FIELD(d, approachDistance);
  SD_FIELD(d, detectRange);
  SD_FIELD(d, lostSight);
  SD_FIELD(d, speed);
  SD_FIELD(d, useMecanim);
  SD_FIELD(d, animator);
  SD_FIELD(d, movingAnimation);
  SD_FIELD(d, idleAnimation);
  SD_FIELD(d, hurtAnimation);
  SD_FIELD(d, flinch);
  SD_FIELD(d, stability);
  SD_FIELD(d, freeze);
  SD_FIELD(d, bulletPrefab);
  SD_FIELD(d, attackPoint);
  SD_FIELD(d, attackCast);
  SD_FIELD(d, attackDelay);
  SD_FIELD(d, followState);
  SD_FIELD(d, distance);
  SD_FIELD(d, atk);
  SD_FIELD(d, matk);
  SD_FIELD(d, knock);
  SD_FIELD(d, cancelAttack);
  SD_FIELD(d, attacking);
  SD_FIELD(d, castSkill);
  SD_FIELD(d, attackVoice);
  SD_FIELD(d, hurtVoice);
  SD_OP(d, Flinch);
}

}  // namespace sd
