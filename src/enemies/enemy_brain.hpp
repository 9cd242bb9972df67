#pragma once
// The combat brain of a fighting enemy, shared by the ordinary fighter (AIsetC) and the big
// enemy (AIsetC_ForBigEnemy), which differ only in their attack.
//
// Every frame the brain first searches the nearest object tagged "Player" or "Ally" within
// its detection radius (much wider while it is hurt, so a hit from afar draws it in), then
// runs its state machine: Idle wakes when the target comes near at a similar height or when
// the brain is hurt; Moving walks straight at the target and attacks within approachDistance,
// or gives up and heals fully beyond lostSight; Pausing faces the target while the attack
// routine runs and walks again when the target steps away. While `freeze` (an attack or a
// skill under way) the state machine waits; the search and the knock-back of a flinch go on.
//
// Hits are template copies armed with the shooter tag "Enemy", so they hurt only the player's
// side. A flinch cancels the hit of an attack or skill still winding up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/enum_codec.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class Animation;
class Animator;
class AudioSource;
class CharacterController;
class CharacterStatus;
class Collider;

enum class AIState : int32_t { Moving = 0, Pausing = 1, Idle = 2, Patrol = 3 };
SD_NAMED_ENUM(AIState, "Moving", "Pausing", "Idle", "Patrol");

class EnemyBrain : public Component {
 public:
  static void describe(Describer<EnemyBrain>& d);

  Handle<GameObject> mainModel;     // carries the animators; this object when empty
  Handle<GameObject> followTarget;  // set by the search every frame
  float approachDistance = 2;       // attack range, units
  float detectRange = 15;           // wake-up and search radius, units
  float lostSight = 100;            // give-up distance, units
  float speed = 4;                  // units per second
  bool useMecanim = false;          // state-machine animator, else legacy clips of mainModel
  Handle<Animator> animator;        // the one on mainModel when empty
  AnimationClip movingAnimation, idleAnimation, hurtAnimation;
  bool flinch = false;     // knock-back under way
  bool stability = false;  // ignores flinches
  bool freeze = false;     // attacking or casting: the state machine waits
  Handle<GameObject> bulletPrefab;
  Handle<GameObject> attackPoint;  // this object when empty
  float attackCast = 0.3f;         // seconds from the start of an attack to its hit
  float attackDelay = 0.5f;        // seconds of recovery after the hit
  AIState followState = AIState::Idle;
  float distance = 0;  // last horizontal distance to the target
  int32_t atk = 0, matk = 0;
  Vec3 knock;
  bool cancelAttack = false;
  bool attacking = false;
  bool castSkill = false;
  AudioClip attackVoice, hurtVoice;

  // Knock-back through the message "Flinch"; the direction is the brain's own backward one.
  void Flinch(Vec3 dir);
  // Casts `skill` at the attack point when the target is nearer than `dist`. The brain's own
  // attackCast and attackDelay time it; the cast time and delay passed in are not used.
  void ActivateSkill(Handle<GameObject> skill, float castTime, float delay, std::string anim, float dist);

  CharacterStatus* status() const { return status_; }

 protected:
  void start() override;
  void update() override;

  // The attack that the Moving state starts within approachDistance. It opens with
  // beginAttack() and keeps the guard it returns for its whole length.
  virtual Routine attack() = 0;

  // --- shared by the attacks --------------------------------------------------------------
  // Sets freeze and attacking for the attack routine that calls it. Kept in that routine, the
  // guard clears them and walks on when the attack is cut short (the brain switched off
  // mid-attack), or the brain would never fight again.
  [[nodiscard]] OnCutShort beginAttack();
  // The target, or null when it is gone.
  GameObject* target() const { return followTarget.get(); }
  float distanceTo(const GameObject& target) const;
  // Turns about the vertical axis to face the target at the brain's own height.
  void faceTarget();
  void startWalkAnimation();
  void stopWalkAnimation();
  // A state of the animator, or a legacy clip of mainModel, by name.
  void playAnimation(const std::string& name);
  void playVoice(const AudioClip& clip);
  // A copy of `hit` at the attack point, armed with this brain's attack values.
  void spawnHit(const GameObject* hit);
  void goMoving();
  // The end of an attack once its cast time is over: unless it was cancelled, the voice and a
  // copy of `hit`, the recovery, and then the next attack while the target stays within
  // `repeatReach` (units), else the walk after it, or rest when it is gone.
  Routine strike(Handle<GameObject> hit, float repeatReach);

  Handle<Animation> legacy_;

 private:
  void searchTarget();
  Routine skillRoutine(Handle<GameObject> skill, std::string anim, float dist);

  CharacterStatus* status_ = nullptr;  // on the same object: lives as long as the brain
  Handle<CharacterController> controller_;
  Handle<AudioSource> voice_;
  std::vector<Collider*> nearby_;  // search scratch, kept to avoid allocating
  bool warnedHit_ = false;
};

}  // namespace sd
