#pragma once
// The player's attacks: two melee combo chains on held buttons ("attack", "Fire3") that share
// one clip index, and two skills on pressed buttons ("RobotFire", "strongPunch", "wolfAtk").
// Every hit and skill is a template spawned at the attack point and armed as a "Player"
// projectile with the status component's attack values; the projectile does the damage.
//
// Timing of a chain: each accepted press plays clip c, spawns its hit `atkDelay1` later, and
// allows the next attack `attackSpeed` after the spawn; a gap of more than 0.5 s past that
// restarts the chain at its first clip; finishing a chain locks the whole component (input
// and knock-back alike) for the last clip's pause. Skills cost mana (taken at their end), are
// refused while silenced, while running, or when the mana is not above their cost.
//
// Also: the raycast aim mode turns the attack point at the screen centre, "Flinch" knocks the
// player back, and at creation the player is tagged "Player" and handed to the minimap.
#include <string>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AudioSource;
class CharacterController;
class CharacterMotor;
class CharacterStatus;
class Physics;
class StateMachineAttackAnimator;
class VirtualJoystick;

enum class whileAtk { MeleeFwd, Immobile, WalkFree };
SD_NAMED_ENUM(whileAtk, "MeleeFwd", "Immobile", "WalkFree");
enum class AimType { Normal, Raycast };
SD_NAMED_ENUM(AimType, "Normal", "Raycast");

struct AtkSound {
  static void describe(Describer<AtkSound>& d);
  std::vector<AudioClip> attackComboVoice = std::vector<AudioClip>(3);
  AudioClip magicCastVoice;
  AudioClip hurtVoice;
};

class AttackTriggerC : public Component {
 public:
  static void describe(Describer<AttackTriggerC>& d);

  Handle<GameObject> mainModel;
  Handle<GameObject> attackPoint;
  Handle<GameObject> cameraZoomPoint;
  Handle<GameObject> attackPrefab;
  bool useMecanim = false;
  whileAtk whileAttack = whileAtk::MeleeFwd;
  AimType aimingType = AimType::Normal;
  std::vector<Handle<GameObject>> skillPrefab = std::vector<Handle<GameObject>>(3);
  bool atkDelay = false;
  bool freeze = false;
  float attackSpeed = 0.15f;  // seconds from a hit's spawn to the next allowed attack
  float nextFire = 0;         // game time after which the next attack may start
  float atkDelay1 = 0.1f;     // seconds from a hit's animation to its spawn
  float skillDelay = 0.3f;
  std::vector<AnimationClip> attackCombo = std::vector<AnimationClip>(5);
  std::vector<AnimationClip> attackCombo1 = std::vector<AnimationClip>(5);
  float attackAnimationSpeed = 1;
  std::vector<AnimationClip> skillAnimation = std::vector<AnimationClip>(3);
  float skillAnimationSpeed = 1;
  std::vector<int32_t> manaCost = std::vector<int32_t>(3);
  AnimationClip hurt;
  bool meleefwd = false;
  bool isCasting = false;
  int32_t c = 0;         // next clip of the current chain, shared by both chains
  int32_t conCombo = 0;  // accepted presses whose hit has not spawned yet
  Handle<GameObject> Maincam;
  Handle<GameObject> attackPointPrefab;
  int32_t str = 0;
  int32_t matk = 0;
  bool flinch = false;
  int32_t skillEquip = 0;
  Vec3 knock;
  AtkSound sound;
  Handle<GameObject> pet;
  AudioClip fireSound;
  Handle<VirtualJoystick> moveJoystick;

  void Flinch(Vec3 dir);
  void WhileAttackSet(int watk);

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  Routine combo(std::vector<AnimationClip> AttackTriggerC::*chain);
  Routine skill(int id);
  void aim();
  void copyAttack();
  void setJoystickSpeed(Vec2 speed);
  void playVoice(const AudioClip& clip);
  bool modelRuns() const;
  void spawnHit(const GameObject* original);

  Handle<CharacterStatus> status_;
  Handle<CharacterMotor> motor_;
  Handle<CharacterController> controller_;
  Handle<StateMachineAttackAnimator> attackAnimator_;
  Handle<AudioSource> audio_;
  Physics* physics_ = nullptr;
};

// Toggles the aim mode of the player's attacks on the key "p", and frames the follow camera
// for it: over the shoulder and locked in the raycast mode, behind the player otherwise.
class SwitchAimModeC : public Component {
 public:
  static void describe(Describer<SwitchAimModeC>& d);

  float targetHeightNormal = 1.6f;
  float targetHeightRayCast = 1.2f;

 protected:
  void start() override;
  void update() override;

 private:
  Handle<AttackTriggerC> attack_;
};

}  // namespace sd
