#pragma once
// The status of every fighter (the player, each enemy, the pet): health and mana, the attack
// and defence values that projectiles roll against, the timed status effects and buffs,
// experience and levels, and the death rule that tells the quest controller.
//
// Damage arrives only through the damage operations, called by projectiles of the other side.
// A hit takes its amount less the defences, scaled by the element factor, and at least 1; the
// fighter that reaches 0 health is dead from then on (further damage changes nothing), its
// component is disabled, its object goes at the end of the frame and its dead body takes its
// place. The player's death saves its record and opens the game-over flow; an enemy's death
// is counted by the quest controller while the object still exists.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/actionkit/fighter_health.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class dogsactive;

// Damage factor of one element for this fighter.
struct elem {
  static void describe(Describer<elem>& d);
  std::string elementName;
  int32_t effective = 100;  // percent of the damage this element deals
};

// Resistance to each status effect, in percent.
struct resist {
  static void describe(Describer<resist>& d);
  int32_t poisonResist = 0;
  int32_t silenceResist = 0;
  int32_t webResist = 0;
  int32_t stunResist = 0;
};

class CharacterStatus : public Component, public FighterHealth {
 public:
  static void describe(Describer<CharacterStatus>& d);

  std::string characterName;
  int32_t characterId = 0;
  int32_t level = 1;
  int32_t atk = 0;
  int32_t def = 0;
  int32_t matk = 0;
  int32_t mdef = 0;
  int32_t exp = 0;
  int32_t maxExp = 100;
  int32_t maxHealth = 100;
  int32_t health = 100;  // never below 0
  int32_t maxMana = 100;
  int32_t mana = 100;
  int32_t statusPoint = 0;
  bool isDeath = false;  // the player died; set before the game-over call
  int32_t countDeathEnemy = 0;
  bool dead = false;  // health reached 0: damage is ignored from then on
  Handle<GameObject> mainModel;
  int32_t addAtk = 0;  // atk + buffAtk + weaponAtk after CalculateStatus
  int32_t addDef = 0;
  int32_t addMatk = 0;  // matk + buffMatk + weaponMatk after CalculateStatus
  int32_t addMdef = 0;
  int32_t addHPpercent = 0;
  int32_t addMPpercent = 0;
  Handle<GameObject> deathBody;  // template placed 1.3 units below the fighter at its death
  std::string spawnPointName;
  int32_t buffAtk = 0;
  int32_t buffDef = 0;
  int32_t buffMatk = 0;
  int32_t buffMdef = 0;
  int32_t weaponAtk = 0;
  int32_t weaponMatk = 0;
  bool poison = false, silence = false, web = false, stun = false;
  bool freeze = false;  // may not act: set while stunned or webbed
  bool dodge = false;   // rolling: hits are evaded
  bool brave = false, barrier = false, mbarrier = false, faith = false;
  Handle<GameObject> poisonEffect, silenceEffect, stunEffect, webbedUpEffect;
  AnimationClip stunAnimation, webbedUpAnimation;
  std::vector<elem> elementEffective = std::vector<elem>(5);
  resist statusResist;
  bool useMecanim = false;
  Handle<dogsactive> ds;

  // Take a physical or a magic hit of `amount` of element `element`; the text for the popup.
  std::string OnDamage(int32_t amount, int32_t element);
  std::string OnMagicDamage(int32_t amount, int32_t element);
  void Heal(int32_t hp, int32_t mp);
  void gainEXP(int32_t gain);
  void LevelUp(int32_t remainingEXP);
  void CalculateStatus();
  void Death();
  void SaveData();
  // 0 poison (`dur` whole ticks of 0.7 s), 1 silence, 2 stun, 3 webbed (`dur` seconds).
  void ApplyAbnormalStat(int32_t statId, float dur);
  // 1 barrier, 2 magic barrier, 3 brave, 4 faith: `amount` added for `dur` seconds.
  void ApplyBuff(int32_t statId, float dur, int32_t amount);

  int32_t currentHealth() const override { return health; }
  int32_t healthCeiling() const override { return maxHealth; }

 protected:
  void start() override;

 private:
  std::string takeDamage(int32_t amount, int32_t element, int32_t defence);
  Routine poisoned(int ticks);
  Routine silenced(float dur);
  // Stun and webbed differ only in their flag, resistance, effect and clip.
  Routine held(bool CharacterStatus::*flag, int32_t resistance, Handle<GameObject> effect, AnimationClip clip,
               float dur);
  Routine buffed(bool CharacterStatus::*flag, int32_t CharacterStatus::*field, float dur, int32_t amount);
  // A copy of an effect template following the fighter; null without a template.
  GameObject* showEffect(const Handle<GameObject>& effect);
  bool resisted(int32_t resistance);
};

}  // namespace sd
