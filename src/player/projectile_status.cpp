/*
 * Carries one damage value from the shooter to the fighters it touches. Setting computes the total
 * once, and onTriggerEnter sorts contacts by side, has strike check the target, then deals the
 * damage and spawns the effects. A copy taken for reuse passes through recycle, which puts the
 * original's values back before the next Setting.
 */
#include "player/projectile_status.hpp"

#include "platform/actionkit/damage_popup.hpp"
#include "platform/actionkit/enemy_health_display.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/catch_fire.hpp"
#include "player/character_status.hpp"

namespace sd {

void ProjectileStatus::start() {
  laser = false;
  // Clamped to 1..100: 0 becomes 1 and 250 becomes 100. At 100 the lowest spread in Setting is 0
  // percent, so the spread cannot turn negative.
  variance = variance >= 100 ? 100 : variance <= 1 ? 1 : variance;
}

// The original must be a ProjectileStatus too, as the cast is unchecked. laser is missing from the
// list because start resets it; a new field that changes in use has to be added here, or it
// carries over from the last use.
void ProjectileStatus::recycle(const Component& original) {
  const auto& o = static_cast<const ProjectileStatus&>(original);
  damage = o.damage;
  damageMax = o.damageMax;
  playerAttack = o.playerAttack;
  totalDamage = o.totalDamage;
  variance = o.variance;
  shooterTag = o.shooterTag;
  shooter = o.shooter;
  Popup = o.Popup;
  hitEffect = o.hitEffect;
  flinch = o.flinch;
  penetrate = o.penetrate;
  popDamage = o.popDamage;
  AttackType = o.AttackType;
  element = o.element;
  start();  // what a fresh copy does first
}

void ProjectileStatus::Setting(int32_t str, int32_t mag, const std::string& tag, GameObject* owner) {
  playerAttack = AttackType == 0 ? str : mag;
  shooterTag = tag;
  shooter = owner;
  Random& random = world().random();
  const int32_t roll = random.range(damage, damageMax);
  const int32_t spread = random.range(100 - variance, 100 + variance);
  // With an attack of 20, a roll of 14 and a spread of 110, the total is 110 × 34 / 100 = 37, the
  // fraction dropped. The product is formed in 64 bits so that large attack values do not overflow
  // it.
  totalDamage = static_cast<int32_t>(static_cast<int64_t>(spread) * (playerAttack + roll) / 100);
}

// Checks the target and hands back its status; the damage itself is dealt by the caller.
bool ProjectileStatus::strike(GameObject& target, CharacterStatus*& status) {
  status = target.getComponent<CharacterStatus>();
  if (!status) {
    log::error("ProjectileStatus on '{}': '{}' was hit but has no CharacterStatus", gameObject().path(),
               target.path());
    return false;
  }
  // The element indexes the target's factor table, so a value outside it is refused before any
  // damage call.
  if (element < 0 || static_cast<size_t>(element) >= status->elementEffective.size()) {
    log::error("ProjectileStatus on '{}': '{}' has no element factor for element {}", gameObject().path(),
               target.path(), element);
    return false;
  }
  return true;
}

void ProjectileStatus::onTriggerEnter(Collider& other) {
  if (gameObject().destroyed() || !enabled()) return;
  GameObject& target = other.gameObject();
  const bool enemyShot = shooterTag == "Enemy";
  const bool playerShot = shooterTag == "Player";
  // A shooter tag other than these two opposes nobody, so such a projectile passes through
  // everyone.
  const bool opposing = (enemyShot && (target.compareTag(tags::Player) || target.compareTag(tags::Ally))) ||
                        (playerShot && target.compareTag(tags::Enemy));
  if (!opposing) return;
  CharacterStatus* status = nullptr;
  if (!strike(target, status)) return;

  // Positions and maximum health are copied before the damage, because the hit may remove the
  // fighter.
  const Vec3 here = transform().position();
  const Quat rotation = transform().rotation();
  const Vec3 targetPosition = target.transform().position();
  const int32_t maxHealth = status->maxHealth;
  const std::string& name = status->characterName;
  // Wrapped up so that each branch can choose its moment: an enemy's shot deals damage before its
  // popup appears, a player's shot after.
  auto take = [&] {
    return AttackType == 0 ? status->OnDamage(totalDamage, element)
                           : status->OnMagicDamage(totalDamage, element);
  };

  GameObject* popup = nullptr;
  if (enemyShot) {
    popDamage = take();
    if (GameObject* p = Popup.get()) popup = &spawnCopy(*p, here, rotation);
  } else {
    if (GameObject* p = Popup.get()) popup = &spawnCopy(*p, targetPosition, rotation);
    // The display reads the fighter's values before the hit may remove it.
    EnemyHealthDisplay* display = nullptr;
    if (GameObject* s = shooter.get()) display = s->getComponent<EnemyHealthDisplay>();
    popDamage = take();
    if (display) display->GetHP(maxHealth, &target, name);
    if (auto* fire = gameObject().getComponent<CatchFireC>()) fire->catchFire(&target);
  }
  // The text is filled in last because popDamage is known only once the damage has been dealt.
  if (popup)
    if (auto* text = popup->getComponent<DamagePopup>()) text->text = popDamage;
  if (GameObject* e = hitEffect.get()) spawnCopy(*e, here, rotation);
  if (flinch) target.sendMessage("Flinch", (targetPosition - here).normalized());
  // A penetrating projectile stays and deals the same total to the next fighter it meets.
  if (!penetrate) despawn(gameObject());
}

void ProjectileStatus::describe(Describer<ProjectileStatus>& d) {
  SD_FIELD(d, damage);
  SD_FIELD(d, damageMax);
  SD_FIELD(d, playerAttack);
  SD_FIELD(d, totalDamage);
  SD_FIELD(d, variance);
  SD_FIELD(d, shooterTag);
  SD_FIELD(d, shooter);
  SD_FIELD(d, Popup);
  SD_FIELD(d, hitEffect);
  SD_FIELD(d, flinch);
  SD_FIELD(d, penetrate);
  SD_FIELD(d, popDamage);
  SD_FIELD(d, laser);
  SD_FIELD(d, AttackType);
  SD_FIELD(d, element);
}
SD_REGISTER_COMPONENT(ProjectileStatus);

}  // namespace sd
