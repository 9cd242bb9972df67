/*
 * Turns trigger contacts and object starts into damage, breakage and experience, through small
 * components that work independently. A shot moves itself and ends at a wall or when its time is
 * up, a spread part copies its damage from a parent, and the zone and the reward act on the
 * player's status. The two recyclable components treat recycle as a second birth: it restores
 * values from the original and runs start again.
 */
#include "player/damage_sources.hpp"

#include "platform/actionkit/spawn.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

namespace {
constexpr Vec3 kBreakForce{10, 10, 10};
}  // namespace

// --- straight shot ---------------------------------------------------------------------------

void BulletShotC::start() {
  if (auto* p = gameObject().getComponent<ProjectileStatus>()) hitEffect = p->hitEffect;
  // update moves the transform directly, so the body is made kinematic to keep forces and gravity
  // from moving it as well.
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->isKinematic = true;
}

// The original must be a BulletShotC, as the cast does not check it. Without the reset of age_, a
// shot that had flown its full duration would despawn on its first update. hitEffect is not
// copied, because start fetches it.
void BulletShotC::recycle(const Component& original) {
  const auto& o = static_cast<const BulletShotC&>(original);
  Speed = o.Speed;
  relativeDirection = o.relativeDirection;
  duration = o.duration;
  shooterTag = o.shooterTag;
  age_ = 0;
  start();
}

void BulletShotC::update() {
  const float dt = time().deltaTime;
  // The local direction is turned into world space by the shot's rotation; at speed 20 and a frame
  // of 0.02 seconds the step is 0.4 units.
  transform().translate(transform().rotation() * relativeDirection * (Speed * dt), Space::World);
  age_ += dt;
  if (age_ >= duration) despawn(gameObject());  // the end of its life in game time
}

void BulletShotC::onTriggerEnter(Collider& other) {
  // A contact can arrive after the shot has been destroyed or switched off; without these tests it
  // would leave another hit effect.
  if (gameObject().destroyed() || !enabled() || !other.gameObject().compareTag(tags::Wall)) return;
  if (const GameObject* e = hitEffect.get()) spawnCopy(*e, transform().position(), transform().rotation());
  despawn(gameObject());
}

void BulletShotC::describe(Describer<BulletShotC>& d) {
  SD_FIELD(d, Speed);
  SD_FIELD(d, relativeDirection);
  SD_FIELD(d, duration);
  SD_FIELD(d, shooterTag);
  SD_FIELD(d, hitEffect);
}
SD_REGISTER_COMPONENT(BulletShotC);

// --- child of a spread -----------------------------------------------------------------------

void BulletChildGetDamageC::start() {
  const GameObject* parent = master.get();
  const auto* from = parent ? parent->getComponent<ProjectileStatus>() : nullptr;
  auto* own = gameObject().getComponent<ProjectileStatus>();
  // When the parent is gone or either status is missing, the part keeps the values it has.
  if (!from || !own) return;
  own->totalDamage = from->totalDamage;
  own->shooterTag = from->shooterTag;
}

void BulletChildGetDamageC::recycle(const Component& original) {
  // master has to be set before start, which reads the damage through it.
  master = static_cast<const BulletChildGetDamageC&>(original).master;
  start();
}

void BulletChildGetDamageC::describe(Describer<BulletChildGetDamageC>& d) { SD_FIELD(d, master); }
SD_REGISTER_COMPONENT(BulletChildGetDamageC);

// --- damage zone -----------------------------------------------------------------------------

void DamageAreaC::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (!o.compareTag(tags::Player)) return;
  // Counts as a physical hit of element 0, so defence applies: 50 against a defence of 20 at a
  // factor of 100 takes 30.
  if (auto* status = o.getComponent<CharacterStatus>()) status->OnDamage(damage, 0);
}

void DamageAreaC::describe(Describer<DamageAreaC>& d) { SD_FIELD(d, damage); }
SD_REGISTER_COMPONENT(DamageAreaC);

// --- breakable prop --------------------------------------------------------------------------

void GenerateRigidBody::start() { director_ = UsefulFunctions::Instance(world()); }

void GenerateRigidBody::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Melee)) return;
  // The children fly apart: each gets a body and one step of push.
  const std::vector<Transform*> children = transform().children();
  for (Transform* child : children) {
    auto& body = child->gameObject().addComponent<Rigidbody>();
    body.addForce(kBreakForce, ForceMode::Force);
  }
  // The director was looked up at start; without one the prop still breaks, but no win is
  // reported.
  if (UsefulFunctions* director = director_.get()) director->SuccessLevel();
}

void GenerateRigidBody::describe(Describer<GenerateRigidBody>&) {}
SD_REGISTER_COMPONENT(GenerateRigidBody);

// --- creature with a hit count ---------------------------------------------------------------

void DetectBearDamage::onTriggerEnter(Collider& other) {
  // A destroyed object can still receive a contact, and a second one would place a second body.
  if (gameObject().destroyed() || !other.gameObject().compareTag(tags::Melee)) return;
  // With totalHealth 30 and damage 10, the third touch brings it to 0 and ends the creature.
  totalHealth -= damage;
  if (totalHealth > 0) return;
  if (const GameObject* body = deathBodyPrefab.get())
    spawnCopy(*body, transform().position(), transform().rotation());
  world().destroy(gameObject());
}

void DetectBearDamage::describe(Describer<DetectBearDamage>& d) {
  SD_FIELD(d, totalHealth);
  SD_FIELD(d, damage);
  SD_FIELD(d, deathBodyPrefab);
}
SD_REGISTER_COMPONENT(DetectBearDamage);

// --- experience reward -----------------------------------------------------------------------

void GainEXPC::start() {
  // The reward is paid when this component starts, so creating its object is what grants it. The
  // default 20 on top of 90 of 100 experience raises a level and leaves 10.
  if (!player_) player_ = world().findWithTag(tags::Player);
  if (GameObject* p = player_.get())
    if (auto* status = p->getComponent<CharacterStatus>()) status->gainEXP(expGain);
}

void GainEXPC::describe(Describer<GainEXPC>& d) { SD_FIELD(d, expGain); }
SD_REGISTER_COMPONENT(GainEXPC);

}  // namespace sd
