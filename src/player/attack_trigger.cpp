/*
 * Reads the attack buttons each frame and turns them into combo and skill routines, which play an
 * animation, wait, and spawn a hit at the attack point. isCasting keeps update from starting
 * another attack while a routine runs, and atkDelay and freeze stop update altogether. The chain's
 * progress lives in c, conCombo and nextFire, which outlast a single routine. Knock-back and the
 * melee lunge are flags that update turns into movement. The aim mode switch at the end only
 * changes aimingType and the camera; update reads the mode and calls aim.
 */
#include "player/attack_trigger.hpp"

#include "platform/actionkit/character_motor.hpp"
#include "platform/actionkit/orbit_camera.hpp"
#include "platform/actionkit/spawn.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/camera/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd {

namespace {
constexpr int kComboLayer = 15, kSkillLayer = 16;  // legacy layers: over locomotion, under rolls
constexpr float kChainExpiry = 0.5f;               // seconds past nextFire that keep a chain going
constexpr float kKnockSpeed = 6, kLungeSpeed = 5;  // units per second
constexpr double kKnockSeconds = 0.2, kLungeSeconds = 0.2;
constexpr Vec2 kStandStill{0, 0}, kWalkAgain{100, 10};
constexpr AnimatorId kRun{"run"};
}  // namespace

void AttackTriggerC::awake() {
  GameObject& self = gameObject();
  if (!mainModel) mainModel = &self;
  status_ = self.getComponent<CharacterStatus>();
  motor_ = self.getComponent<CharacterMotor>();
  controller_ = self.getComponent<CharacterController>();
  attackAnimator_ = self.getComponent<StateMachineAttackAnimator>();
  audio_ = self.getComponent<AudioSource>();
  physics_ = world().system<Physics>();
  if (CharacterStatus* s = status_.get()) {
    s->mainModel = mainModel;
    s->useMecanim = useMecanim;
  }
  self.tag = tags::Player;
  copyAttack();
  // Without an attack point of its own, the player gets a copy of the prefab as a child, so it
  // moves along with the player. With neither, freeze is set and update does nothing while it
  // stays set.
  if (!attackPoint) {
    const GameObject* original = attackPointPrefab.get();
    if (!original) {
      log::warn("Please assign Attack Point");
      freeze = true;
      return;
    }
    attackPoint = &spawnCopy(*original, transform().position(), transform().rotation(), &transform());
  }
  if (GameObject* minimap = world().findWithTag(tags::Minimap))
    if (auto* cam = minimap->getComponentInChildren<MinimapCamera>(true)) cam->target = &self;
}

// The model's clips exist once every component of the player tree has woken.
void AttackTriggerC::start() {
  if (useMecanim) return;
  if (GameObject* model = mainModel.get())
    if (auto* legacy = model->getComponent<Animation>())
      for (const auto* chain : {&attackCombo, &attackCombo1})
        for (const AnimationClip& clip : *chain) {
          // An empty slot ends the chain, so clips after a gap do not get the combo layer.
          if (clip.empty()) break;
          if (AnimationState* st = legacy->state(clip.name)) st->layer = kComboLayer;
        }
}

// Called on waking and again as each attack starts, so a change in the status values counts from
// the next attack on. Without a status component the present values stay.
void AttackTriggerC::copyAttack() {
  if (const CharacterStatus* s = status_.get()) {
    str = s->addAtk;
    matk = s->addMatk;
  }
}

// Skills are refused while this is true. A model without an Animator and controller gives false,
// so legacy models are not held back by it.
bool AttackTriggerC::modelRuns() const {
  const GameObject* model = mainModel.get();
  const auto* a = model ? model->getComponent<Animator>() : nullptr;
  return a && a->hasController() && a->getBool(kRun);
}

void AttackTriggerC::setJoystickSpeed(Vec2 speed) {
  if (VirtualJoystick* j = moveJoystick.get()) j->speed = speed;
}

void AttackTriggerC::playVoice(const AudioClip& clip) {
  if (clip.empty()) return;
  if (AudioSource* a = audio_.get()) {
    a->clip = clip;
    a->play();
  }
}

void AttackTriggerC::update() {
  const CharacterStatus* status = status_.get();
  // This comes before the flinch test, so a knock-back does not move the player during the pause
  // that ends a chain.
  if (freeze || atkDelay || time().timeScale == 0 || (status && status->freeze)) return;
  const float dt = time().deltaTime;
  CharacterController* cc = controller_.get();
  // Knock-back replaces everything below it: no lunge, aiming or attack input while it lasts.
  // Scaling by dt keeps the speed independent of the frame rate; at 0.02 s a frame, a knock of
  // length 1 moves 0.12 units.
  if (flinch) {
    if (cc) cc->move(knock * (kKnockSpeed * dt));
    return;
  }
  // The lunge covers about one unit: 5 units per second for the 0.2 s that combo asks for.
  if (meleefwd && cc) cc->move(transform().forward() * (kLungeSpeed * dt));
  if (aimingType == AimType::Raycast) aim();

  const Input& in = world().input();
  const float now = static_cast<float>(time().time);
  for (const auto& [button, chain] : {std::pair{"attack", &AttackTriggerC::attackCombo},
                                      std::pair{"Fire3", &AttackTriggerC::attackCombo1}}) {
    if (!in.getButton(button) || now <= nextFire || isCasting) continue;
    // With nextFire at 10.0, an attack at 10.3 goes on with clip c, while one at 10.6 is past 10.5
    // and starts again at the first clip. Since c is shared, switching buttons in time continues
    // at the same index in the other chain.
    if (now > nextFire + kChainExpiry) c = 0;
    if ((this->*chain).empty()) continue;
    ++conCombo;
    startRoutine(combo(chain));
  }

  // This button and "wolfAtk" both cast skill 0; only this one plays the fire sound here, while
  // skill 1 plays it inside its routine.
  if (in.getButtonDown("RobotFire") && !isCasting && skillPrefab[0]) {
    skillEquip = 0;
    if (!modelRuns()) {
      if (AudioSource* a = audio_.get())
        if (!fireSound.empty()) a->playOneShot(fireSound);
      startRoutine(skill(0));
    }
  }
  if (in.getButtonDown("strongPunch") && !isCasting && skillPrefab[1]) {
    skillEquip = 1;
    if (!modelRuns()) startRoutine(skill(1));
  }
  if (in.getButtonDown("wolfAtk") && !isCasting && skillPrefab[0]) {
    skillEquip = 0;
    if (!modelRuns()) startRoutine(skill(0));
  }
}

// A missing template means no hit, though the animation still plays. The projectile gets the
// attack values that copyAttack took when the attack began, not those at the moment of the spawn.
void AttackTriggerC::spawnHit(const GameObject* original) {
  if (!original) return;
  const GameObject* point = attackPoint.get();
  const Transform& at = point ? point->transform() : transform();
  GameObject& hit = spawnCopy(*original, at.position(), at.rotation());
  if (auto* p = hit.getComponent<ProjectileStatus>()) p->Setting(str, matk, "Player", &gameObject());
}

Routine AttackTriggerC::combo(std::vector<AnimationClip> AttackTriggerC::*chain) {
  float pause = 0;
  const std::vector<AnimationClip>& clips = this->*chain;
  if (c < 0 || static_cast<size_t>(c) >= clips.size() || clips[static_cast<size_t>(c)].empty()) {
    log::warn("Please assign attack animation in Attack Combo");
    co_return;
  }
  copyAttack();
  isCasting = true;
  // WalkFree is the one mode that leaves the motor in control during a combo.
  if (whileAttack != whileAtk::WalkFree)
    if (CharacterMotor* m = motor_.get()) m->canControl = false;
  // A combo cut short (the player's object switched off for the car, a cut-scene) must not
  // leave the player unable to move or attack when it comes back.
  const auto giveBack = [this] {
    isCasting = false;
    atkDelay = false;
    setJoystickSpeed(kWalkAgain);
    if (CharacterMotor* m = motor_.get()) m->canControl = true;
  };
  const OnCutShort release(*this, giveBack);
  if (whileAttack == whileAtk::MeleeFwd) startRoutine(holdFlag(*this, meleefwd, kLungeSeconds));
  if (static_cast<size_t>(c) < sound.attackComboVoice.size())
    playVoice(sound.attackComboVoice[static_cast<size_t>(c)]);

  while (conCombo > 0) {
    const std::string& name = clips[static_cast<size_t>(c) % clips.size()].name;
    if (useMecanim) {
      setJoystickSpeed(kStandStill);
      if (StateMachineAttackAnimator* sm = attackAnimator_.get()) {
        sm->AttackAnimation(name);
        if (const Animator* a = sm->animator.get())
          pause = static_cast<float>(a->currentClips(0).size()) - 0.3f;
      }
      setJoystickSpeed(kWalkAgain);
    } else if (GameObject* model = mainModel.get()) {
      if (auto* legacy = model->getComponent<Animation>())
        if (AnimationState* st = legacy->state(name)) {
          st->speed = attackAnimationSpeed;
          legacy->playQueued(name, QueueMode::PlayNow);
          pause = st->length();
        }
    }
    // The hit appears this long after the animation starts, so that the swing is seen before it
    // lands.
    co_await Wait(atkDelay1);
    ++c;
    // Counted from the spawn: a hit at 10.0 with attackSpeed 0.15 allows the next attack after
    // 10.15 and keeps the chain alive until 10.65.
    nextFire = static_cast<float>(time().time) + attackSpeed;
    spawnHit(attackPrefab.get());
    --conCombo;
    // With three clips, the first two hits leave c at 1 and 2 and wait only attackSpeed. The third
    // makes it 3, so the chain goes back to 0 and atkDelay shuts update off for the length of the
    // pause.
    if (static_cast<size_t>(c) < clips.size()) {
      co_await Wait(attackSpeed);
    } else {
      c = 0;
      atkDelay = true;
      co_await Wait(pause);
      atkDelay = false;
    }
  }
  isCasting = false;
  if (CharacterMotor* m = motor_.get()) m->canControl = true;
}

// Both refusals come before isCasting and canControl are touched, so a skill that is turned down
// has nothing to undo. A negative id turns into a huge index and fails the same size test.
Routine AttackTriggerC::skill(int id) {
  const size_t i = static_cast<size_t>(id);
  if (i >= skillAnimation.size() || skillAnimation[i].empty()) {
    log::warn("Please assign skill animation in Skill Animation");
    co_return;
  }
  copyAttack();
  CharacterStatus* status = status_.get();
  const int32_t cost = i < manaCost.size() ? manaCost[i] : 0;
  // The mana must be strictly above the cost: at cost 10, a mana of 10 is refused and 11 leaves 1.
  // A skill without a manaCost entry costs 0 but still needs some mana.
  if (!status || status->mana <= cost || status->silence) co_return;
  playVoice(sound.magicCastVoice);
  isCasting = true;
  if (CharacterMotor* m = motor_.get()) m->canControl = false;
  // As for a combo: a cast cut short gives the player back movement and attacks.
  const auto giveBack = [this] {
    isCasting = false;
    setJoystickSpeed(kWalkAgain);
    if (CharacterMotor* m = motor_.get()) m->canControl = true;
  };
  const OnCutShort release(*this, giveBack);
  float wait = 0;
  const std::string& name = skillAnimation[i].name;
  if (useMecanim) {
    if (StateMachineAttackAnimator* sm = attackAnimator_.get()) sm->AttackAnimation(name);
  } else if (GameObject* model = mainModel.get()) {
    if (auto* legacy = model->getComponent<Animation>())
      if (AnimationState* st = legacy->state(name)) {
        st->layer = kSkillLayer;
        st->speed = skillAnimationSpeed;
        legacy->play(name);
        // The wait stops 0.3 s before the clip ends, so the wind-up and the spawn overlap its
        // tail. For a 1.2 s clip that is 0.9 s, and skill 0 spawns its hit 0.1 s later, at 1.0 s.
        // In the mecanim branch wait stays 0.
        wait = st->length() - 0.3f;
      }
  }
  // Counted from the start of the cast, so a long one uses up the combo's grace time too. Cast at
  // 10.0 with skillDelay 0.3, the chain expires at 10.8; if the skill ends at 11.3, the next combo
  // starts at its first clip.
  nextFire = static_cast<float>(time().time) + skillDelay;
  co_await Wait(wait);
  setJoystickSpeed(kStandStill);  // the player stands while winding up
  if (id == 1) {
    if (AudioSource* a = audio_.get())
      if (!fireSound.empty()) a->playOneShot(fireSound);
    co_await Wait(0.4);
    setJoystickSpeed(kWalkAgain);
    spawnHit(skillPrefab[1].get());
  } else {
    co_await Wait(0.1);
    spawnHit(skillPrefab[0].get());
    setJoystickSpeed(kWalkAgain);
  }
  co_await Wait(skillDelay);
  isCasting = false;
  if (CharacterMotor* m = motor_.get()) m->canControl = true;
  // The cost is paid only when the routine gets this far, so a cast cut short earlier takes no
  // mana. The handle is resolved again because the component may have gone during the waits.
  if (CharacterStatus* s = status_.get()) s->mana -= cost;
}

void AttackTriggerC::aim() {
  GameObject* point = attackPoint.get();
  const GameObject* camObject = Maincam.get();
  const Camera* cam = camObject ? camObject->getComponent<Camera>() : nullptr;
  if (!point || !cam || !physics_) return;
  const Ray ray = cam->viewportPointToRay({0.5f, 0.5f});
  // The attack point sits away from the camera, so it is turned towards the point the screen
  // centre shows. When the ray hits nothing there is no such point, and it takes the camera's
  // rotation instead.
  if (auto hit = physics_->raycast(ray.origin, ray.direction))
    point->transform().lookAt(hit->point);
  else
    point->transform().setRotation(camObject->transform().rotation());
}

void AttackTriggerC::Flinch(Vec3 dir) {
  if (const CharacterStatus* s = status_.get())
    if (s->health > 0) playVoice(sound.hurtVoice);
  // dir is used at its given length, so a longer vector knocks the player further: length 1 gives
  // about 6 * 0.2 = 1.2 units. The knock also happens at zero health; only the voice is held back.
  knock = dir;
  startRoutine(holdFlag(*this, flinch, kKnockSeconds));
  if (!useMecanim && !hurt.empty())
    if (GameObject* model = mainModel.get())
      if (auto* legacy = model->getComponent<Animation>()) legacy->playQueued(hurt.name, QueueMode::PlayNow);
}

void AttackTriggerC::WhileAttackSet(int watk) {
  // Values other than 1 and 2 select MeleeFwd, so an unexpected number still gives a valid mode.
  whileAttack = watk == 2 ? whileAtk::WalkFree : watk == 1 ? whileAtk::Immobile : whileAtk::MeleeFwd;
}

void AtkSound::describe(Describer<AtkSound>& d) {
  SD_FIELD(d, attackComboVoice);
  SD_FIELD(d, magicCastVoice);
  SD_FIELD(d, hurtVoice);
}

void AttackTriggerC::describe(Describer<AttackTriggerC>& d) {
  SD_FIELD(d, mainModel);
  SD_FIELD(d, attackPoint);
  SD_FIELD(d, cameraZoomPoint);
  SD_FIELD(d, attackPrefab);
  SD_FIELD(d, useMecanim);
  SD_FIELD(d, whileAttack);
  SD_FIELD(d, aimingType);
  SD_FIELD(d, skillPrefab);
  SD_FIELD(d, atkDelay);
  SD_FIELD(d, freeze);
  SD_FIELD(d, attackSpeed);
  SD_FIELD(d, nextFire);
  SD_FIELD(d, atkDelay1);
  SD_FIELD(d, skillDelay);
  SD_FIELD(d, attackCombo);
  SD_FIELD(d, attackCombo1);
  SD_FIELD(d, attackAnimationSpeed);
  SD_FIELD(d, skillAnimation);
  SD_FIELD(d, skillAnimationSpeed);
  SD_FIELD(d, manaCost);
  SD_FIELD(d, hurt);
  SD_FIELD(d, meleefwd);
  SD_FIELD(d, isCasting);
  SD_FIELD(d, c);
  SD_FIELD(d, conCombo);
  SD_FIELD(d, Maincam);
  SD_FIELD(d, attackPointPrefab);
  SD_FIELD(d, str);
  SD_FIELD(d, matk);
  SD_FIELD(d, flinch);
  SD_FIELD(d, skillEquip);
  SD_FIELD(d, knock);
  SD_FIELD(d, sound);
  SD_FIELD(d, pet);
  SD_FIELD(d, fireSound);
  SD_FIELD(d, moveJoystick);
  SD_OP(d, Flinch);
  SD_OP(d, WhileAttackSet);
}
SD_REGISTER_COMPONENT(AttackTriggerC);

// --- aim mode switch ---------------------------------------------------------------------------

void SwitchAimModeC::start() { attack_ = gameObject().getComponent<AttackTriggerC>(); }

void SwitchAimModeC::update() {
  if (!world().input().getKeyDown("p")) return;
  AttackTriggerC* attack = attack_.get();
  if (!attack) return;
  GameObject* camObject = attack->Maincam.get();
  OrbitCamera* cam = camObject ? camObject->getComponent<OrbitCamera>() : nullptr;
  // The mode changes even when no OrbitCamera is found; only the framing is skipped.
  if (attack->aimingType == AimType::Raycast) {
    attack->aimingType = AimType::Normal;
    if (cam) {
      cam->target = &gameObject();
      cam->targetHeight = targetHeightNormal;
      cam->lockOn = false;
    }
  } else {
    attack->aimingType = AimType::Raycast;
    if (cam) {
      // Without a zoom point the camera keeps its present target and changes only height and lock.
      if (attack->cameraZoomPoint) cam->target = attack->cameraZoomPoint;
      cam->targetHeight = targetHeightRayCast;
      cam->lockOn = true;
    }
  }
}

void SwitchAimModeC::describe(Describer<SwitchAimModeC>& d) {
  SD_FIELD(d, targetHeightNormal);
  SD_FIELD(d, targetHeightRayCast);
}
SD_REGISTER_COMPONENT(SwitchAimModeC);

}  // namespace sd
