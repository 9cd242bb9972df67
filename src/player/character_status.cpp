/*
 * Turns hits, poison, healing and experience into changes of one fighter's health, mana and level.
 * Both damage operations pick a defence sum and meet in takeDamage, which calls Death when health
 * runs out. Status effects and buffs run as routines that raise a flag, wait and lower it again;
 * the flag also keeps a second routine of the same kind from starting. addAtk and addMatk are
 * stored sums, so CalculateStatus has to run after a change to one of their parts.
 */
#include "player/character_status.hpp"

#include <algorithm>
#include <string>

#include "platform/actionkit/inventory.hpp"
#include "platform/actionkit/skill_window.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animation.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "scripting/dogsactive.hpp"
#include "story/quest_manager.hpp"

namespace sd {

namespace {
// Seconds between two poison ticks.
constexpr double kPoisonTick = 0.7;
// Layer of the stun and webbed clips on the legacy path: above attacks, rolls and hurt.
constexpr int kHeldClipLayer = 25;
// A dead body stands this far below the fighter's origin (the origin is at the capsule's centre).
constexpr float kDeathBodyDrop = 1.3f;
}  // namespace

void CharacterStatus::start() {
  // A handle that is already set is kept; only an empty one costs a search of the world.
  if (!ds) ds = world().findObjectOfType<dogsactive>();
}

// The defence is summed at the moment of the hit, so a barrier that starts or ends counts at once,
// without CalculateStatus.
std::string CharacterStatus::OnDamage(int32_t amount, int32_t element) {
  return takeDamage(amount, element, def + addDef + buffDef);
}

// Magic hits differ from physical ones only in the defence values; dodging, the element factor and
// the minimum of 1 apply alike.
std::string CharacterStatus::OnMagicDamage(int32_t amount, int32_t element) {
  return takeDamage(amount, element, mdef + addMdef + buffMdef);
}

// Returns the popup text: the damage dealt, "Evaded", or an empty string for an element outside
// the table. For example, amount 50 against defence 20 with a factor of 150 gives p = 150 * 30 =
// 4500 and a damage of 45.
std::string CharacterStatus::takeDamage(int32_t amount, int32_t element, int32_t defence) {
  // Tested first, so a dead fighter echoes the raw amount and neither its health nor Death is
  // touched again.
  if (dead) return std::to_string(amount);
  if (dodge) return "Evaded";
  // The table is a vector whose length can differ from its default of five, so the index is
  // checked against the real size.
  if (element < 0 || static_cast<size_t>(element) >= elementEffective.size()) {
    log::error("CharacterStatus on '{}': no element factor for element {} (elementEffective has {})",
               gameObject().path(), element, elementEffective.size());
    return {};
  }
  // 64 bits: a scene may give factors and amounts whose product leaves 32 bits.
  const int64_t p = static_cast<int64_t>(elementEffective[static_cast<size_t>(element)].effective) *
                    (static_cast<int64_t>(amount) - defence);
  // Every accepted hit takes at least 1, also when the defences swallow it whole.
  const int32_t d = p < 100 ? 1 : static_cast<int32_t>(std::min<int64_t>(p / 100, INT32_MAX));
  // Comparing before subtracting keeps health from passing below 0: a damage of 45 against 30
  // health leaves 0.
  health = d >= health ? 0 : health - d;
  if (health < 1) {
    health = 0;
    // The component is disabled and marked dead before Death runs, so code called from there
    // already meets a dead fighter. The dead flag is what stops later damage, because a direct
    // call still reaches a disabled component.
    setEnabled(false);
    dead = true;
    Death();
  }
  return std::to_string(d);
}

// The record is saved and the quest controller told before the object is destroyed, since both
// need the fighter and its components. The tag decides who is told; a fighter with neither tag
// just leaves its body.
void CharacterStatus::Death() {
  GameObject& self = gameObject();
  if (self.compareTag(tags::Player)) {
    SaveData();
    isDeath = true;
    if (QuestManager* q = QuestManager::Instance(world())) q->GameOver();
  } else if (self.compareTag(tags::Enemy)) {
    if (QuestManager* q = QuestManager::Instance(world())) q->targetKilled(&self);
  }
  // The pose is copied before the destroy call, so placing the body does not depend on the
  // transform of an object on its way out.
  const Vec3 position = transform().position();
  const Quat rotation = transform().rotation();
  world().destroy(self);
  if (GameObject* body = deathBody.get())
    spawnCopy(*body, position - Vec3{0, kDeathBodyDrop, 0}, rotation);
  else
    log::info("This Object didn't assign the Death Body");
}

// The sums are made in 64 bits, so a very large amount reaches the ceiling instead of overflowing:
// 90 health plus 50 with a ceiling of 100 gives 100.
void CharacterStatus::Heal(int32_t hp, int32_t mp) {
  health = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(health) + hp, maxHealth));
  mana = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(mana) + mp, maxMana));
}

// Works in turn with LevelUp: the surplus over maxExp is handed on as the new experience. With 90
// of 100, a gain of 30 calls LevelUp(20).
void CharacterStatus::gainEXP(int32_t gain) {
  exp += gain;
  if (exp >= maxExp) LevelUp(exp - maxExp);
}

// Carries the surplus through as many levels as it pays for. From level 1 with maxExp 100, a gain
// of 250 leaves 150 against a new maxExp of 125, which raises a second level and ends at level 3
// with 25 experience.
void CharacterStatus::LevelUp(int32_t remainingEXP) {
  level += 1;
  statusPoint += 5;
  exp = remainingEXP;
  // Multiplying before dividing keeps the integer percentage: 100 becomes 125, then 156, with the
  // fraction dropped.
  maxExp = maxExp * 125 / 100;
  maxHealth += 20;
  health = maxHealth;
  maxMana += 10;
  mana = maxMana;
  gainEXP(0);  // a large remainder raises further levels
  if (auto* skills = gameObject().getComponent<SkillWindow>()) skills->LearnSkillByLevel(level);
}

// Rebuilds the two attack sums from their parts, so calling it again does not add a buff or weapon
// twice.
void CharacterStatus::CalculateStatus() {
  addAtk = buffAtk + atk + weaponAtk;
  addMatk = buffMatk + matk + weaponMatk;
  // The percentages apply again on every call, by the rule the scenes were tuned with.
  maxHealth += maxHealth * addHPpercent / 100;
  // With addMPpercent at 10, a ceiling of 100 becomes 110 and, on the next call, 121.
  maxMana += maxMana * addMPpercent / 100;
  // The clamps come after the ceilings have moved, because a negative percentage lowers them. A
  // raised ceiling leaves the current health and mana as they are.
  health = std::min(health, maxHealth);
  mana = std::min(mana, maxMana);
}

// Writes the fighter as flat keys, with one section for each companion component that is present;
// the keys of an absent one are left untouched. Health and mana are saved as their ceilings, not
// as their current values.
void CharacterStatus::SaveData() {
  Preferences& prefs = world().prefs();
  prefs.setString("TempName", characterName);
  prefs.setInt("TempID", characterId);
  prefs.setInt("TempPlayerLevel", level);
  prefs.setInt("TempPlayerATK", atk);
  prefs.setInt("TempPlayerDEF", def);
  prefs.setInt("TempPlayerMATK", matk);
  prefs.setInt("TempPlayerMDEF", mdef);
  prefs.setInt("TempPlayerEXP", exp);
  prefs.setInt("TempPlayerMaxEXP", maxExp);
  prefs.setInt("TempPlayerMaxHP", maxHealth);
  prefs.setInt("TempPlayerMaxMP", maxMana);
  prefs.setInt("TempPlayerSTP", statusPoint);
  if (const auto* inv = gameObject().getComponent<Inventory>()) {
    prefs.setInt("TempCash", inv->cash);
    for (size_t i = 0; i < inv->itemSlot.size(); ++i) {
      prefs.setInt("TempItem" + std::to_string(i), inv->itemSlot[i]);
      // The quantity list may be shorter than the slot list; writing 0 then replaces a quantity
      // left by an earlier save.
      prefs.setInt("TempItemQty" + std::to_string(i),
                   i < inv->itemQuantity.size() ? inv->itemQuantity[i] : 0);
    }
    for (size_t i = 0; i < inv->equipment.size(); ++i)
      prefs.setInt("TempEquipm" + std::to_string(i), inv->equipment[i]);
    prefs.setInt("TempWeaEquip", inv->weaponEquip);
    prefs.setInt("TempArmoEquip", inv->armorEquip);
  }
  if (const auto* quests = gameObject().getComponent<QuestRecord>()) {
    // The sizes are stored because numbered keys alone do not tell a reader where a list ends.
    prefs.setInt("TempQuestSize", static_cast<int32_t>(quests->questProgress.size()));
    for (size_t i = 0; i < quests->questProgress.size(); ++i)
      prefs.setInt("TempQuestp" + std::to_string(i), quests->questProgress[i]);
    prefs.setInt("TempQuestSlotSize", static_cast<int32_t>(quests->questSlot.size()));
    for (size_t i = 0; i < quests->questSlot.size(); ++i)
      prefs.setInt("TempQuestslot" + std::to_string(i), quests->questSlot[i]);
  }
  if (const auto* skills = gameObject().getComponent<SkillWindow>()) {
    const std::vector<int> learned = skills->learnedSkillIds();
    for (size_t i = 0; i < learned.size(); ++i) prefs.setInt("TempSkill" + std::to_string(i), learned[i]);
  }
  // The two markers are written last, after the values they announce.
  prefs.setInt("PreviousSave", 1);
  prefs.setInt("Saved", 1);
}

// --- status effects and buffs --------------------------------------------------------------

void CharacterStatus::ApplyAbnormalStat(int32_t statId, float dur) {
  // Only starts a routine; the routine itself checks resistance and whether the effect is already
  // running. Other ids do nothing.
  switch (statId) {
    case 0:
      // The cast drops the fraction: a duration of 3.9 gives 3 ticks, which take 2.1 seconds.
      startRoutine(poisoned(static_cast<int>(dur)));
      break;
    case 1:
      startRoutine(silenced(dur));
      break;
    case 2:
      startRoutine(held(&CharacterStatus::stun, statusResist.stunResist, stunEffect, stunAnimation, dur));
      break;
    case 3:
      startRoutine(
          held(&CharacterStatus::web, statusResist.webResist, webbedUpEffect, webbedUpAnimation, dur));
      break;
    default:
      break;
  }
}

void CharacterStatus::ApplyBuff(int32_t statId, float dur, int32_t amount) {
  // Each id pairs a flag with the value it fills. Ids start at 1, so 0 does nothing here, unlike
  // in ApplyAbnormalStat, where it means poison.
  switch (statId) {
    case 1:
      startRoutine(buffed(&CharacterStatus::barrier, &CharacterStatus::buffDef, dur, amount));
      break;
    case 2:
      startRoutine(buffed(&CharacterStatus::mbarrier, &CharacterStatus::buffMdef, dur, amount));
      break;
    case 3:
      startRoutine(buffed(&CharacterStatus::brave, &CharacterStatus::buffAtk, dur, amount));
      break;
    case 4:
      startRoutine(buffed(&CharacterStatus::faith, &CharacterStatus::buffMatk, dur, amount));
      break;
    default:
      break;
  }
}

// A resistance of 30 leaves a chance of 70: a roll of 70 lets the effect take hold, 71 resists it.
// A resistance of 100 or more resists without rolling.
bool CharacterStatus::resisted(int32_t resistance) {
  const int32_t chance = 100 - resistance;
  return chance < 1 || world().random().range(0, 100) > chance;
}

// The copy gets the fighter's transform as its parent. Callers keep the result in a handle, which
// they test again after their wait because the copy may be gone by then.
GameObject* CharacterStatus::showEffect(const Handle<GameObject>& effect) {
  const GameObject* original = effect.get();
  if (!original) return nullptr;
  return &spawnCopy(*original, transform().position(), transform().rotation(), &transform());
}

Routine CharacterStatus::poisoned(int ticks) {
  if (poison) co_return;
  const int32_t chance = 100 - statusResist.poisonResist;
  // The same roll as in resisted, turned round; when it fails, the flag stays down and the loop
  // below does not run.
  if (chance > 0 && world().random().range(0, 100) <= chance) poison = true;
  // Two percent of the ceiling, fixed for the whole poisoning: 250 gives 5 per tick, and a level
  // gained meanwhile does not change it.
  const int32_t amount = maxHealth * 2 / 100;
  // Clearing the flag from outside ends the poison early, but a tick already waiting still lands.
  while (poison && ticks > 0) {
    Handle<GameObject> shown = showEffect(poisonEffect);
    co_await Wait(kPoisonTick);
    health = std::max(health - amount, 1);  // poison never kills
    if (GameObject* e = shown.get()) world().destroy(*e);
    if (--ticks == 0) poison = false;
  }
}

Routine CharacterStatus::silenced(float dur) {
  // The flag is tested before the roll, so a silence already running is neither extended nor
  // rolled for again.
  if (silence || resisted(statusResist.silenceResist)) co_return;
  silence = true;
  Handle<GameObject> shown = showEffect(silenceEffect);
  co_await Wait(dur);
  if (GameObject* e = shown.get()) world().destroy(*e);
  silence = false;
}

// The effect and clip are taken by value because the routine's frame outlives the call that
// started it.
Routine CharacterStatus::held(bool CharacterStatus::*flag, int32_t resistance, Handle<GameObject> effect,
                              AnimationClip clip, float dur) {
  if (this->*flag || resisted(resistance)) co_return;
  this->*flag = true;
  freeze = true;
  Handle<GameObject> shown = showEffect(effect);
  // Stays empty on the animator path, so after the wait only a clip played through the legacy
  // animation is stopped.
  Handle<Animation> legacy;
  if (!clip.empty()) {
    if (useMecanim) {
      if (auto* sm = gameObject().getComponent<StateMachineAttackAnimator>()) sm->AttackAnimation(clip.name);
    } else if (GameObject* model = mainModel.get()) {
      legacy = model->getComponent<Animation>();
      if (Animation* a = legacy.get())
        if (AnimationState* s = a->state(clip.name)) {
          // The layer is set before the clip plays, so that it ranks above the other clips from
          // its first frame.
          s->layer = kHeldClipLayer;
          a->play(clip.name);
        }
    }
  }
  co_await Wait(dur);
  if (GameObject* e = shown.get()) world().destroy(*e);
  if (Animation* a = legacy.get()) a->stop(clip.name);
  this->*flag = false;
  freeze = false;
}

// The amount replaces the field and is not added to it, so ending the buff can simply write 0.
// With atk 10, weaponAtk 5 and a brave amount of 8, addAtk is 23 during the buff and 15
// afterwards.
Routine CharacterStatus::buffed(bool CharacterStatus::*flag, int32_t CharacterStatus::*field, float dur,
                                int32_t amount) {
  if (this->*flag) co_return;
  this->*flag = true;
  this->*field = amount;
  CalculateStatus();
  co_await Wait(dur);
  // The field has to be cleared before CalculateStatus runs, or the stored attack sums would keep
  // the buff.
  this->*field = 0;
  this->*flag = false;
  CalculateStatus();
}

// --- description -----------------------------------------------------------------------------

void elem::describe(Describer<elem>& d) {
  SD_FIELD(d, elementName);
  SD_FIELD(d, effective);
}

void resist::describe(Describer<resist>& d) {
  SD_FIELD(d, poisonResist);
  SD_FIELD(d, silenceResist);
  SD_FIELD(d, webResist);
  SD_FIELD(d, stunResist);
}

void CharacterStatus::describe(Describer<CharacterStatus>& d) {
  SD_FIELD(d, characterName);
  SD_FIELD(d, characterId);
  SD_FIELD(d, level);
  SD_FIELD(d, atk);
  SD_FIELD(d, def);
  SD_FIELD(d, matk);
  SD_FIELD(d, mdef);
  SD_FIELD(d, exp);
  SD_FIELD(d, maxExp);
  SD_FIELD(d, maxHealth);
  SD_FIELD(d, health);
  SD_FIELD(d, maxMana);
  SD_FIELD(d, mana);
  SD_FIELD(d, statusPoint);
  SD_FIELD(d, isDeath);
  SD_FIELD(d, countDeathEnemy);
  SD_FIELD(d, dead);
  SD_FIELD(d, mainModel);
  SD_FIELD(d, addAtk);
  SD_FIELD(d, addDef);
  SD_FIELD(d, addMatk);
  SD_FIELD(d, addMdef);
  SD_FIELD(d, addHPpercent);
  SD_FIELD(d, addMPpercent);
  SD_FIELD(d, deathBody);
  SD_FIELD(d, spawnPointName);
  SD_FIELD(d, buffAtk);
  SD_FIELD(d, buffDef);
  SD_FIELD(d, buffMatk);
  SD_FIELD(d, buffMdef);
  SD_FIELD(d, weaponAtk);
  SD_FIELD(d, weaponMatk);
  SD_FIELD(d, poison);
  SD_FIELD(d, silence);
  SD_FIELD(d, web);
  SD_FIELD(d, stun);
  SD_FIELD(d, freeze);
  SD_FIELD(d, dodge);
  SD_FIELD(d, brave);
  SD_FIELD(d, barrier);
  SD_FIELD(d, mbarrier);
  SD_FIELD(d, faith);
  SD_FIELD(d, poisonEffect);
  SD_FIELD(d, silenceEffect);
  SD_FIELD(d, stunEffect);
  SD_FIELD(d, webbedUpEffect);
  SD_FIELD(d, stunAnimation);
  SD_FIELD(d, webbedUpAnimation);
  SD_FIELD(d, elementEffective);
  SD_FIELD(d, statusResist);
  SD_FIELD(d, useMecanim);
  SD_FIELD(d, ds);
  // These three methods are described as operations; damage, healing and status effects are left
  // out of the description.
  SD_OP(d, CalculateStatus);
  SD_OP(d, SaveData);
  SD_OP(d, gainEXP);
}
SD_REGISTER_COMPONENT(CharacterStatus);

}  // namespace sd
