#include "player/player_animation.hpp"

#include "platform/animation/animation.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "player/attack_trigger.hpp"
#include "player/character_status.hpp"

namespace sd {

namespace {
constexpr float kPushed = 0.1f;  // an axis counts as pushed beyond this
constexpr float kFade = 0.3f;
constexpr int kHurtLayer = 5;  // over the locomotion clips on layer 0
}  // namespace

// The legacy path is chosen before any component of the player starts, so that movement,
// attacks and the status component all see it whatever their order on the object.
void PlayerAnimationC::awake() {
  if (auto* attack = gameObject().getComponent<AttackTriggerC>()) {
    attack->useMecanim = false;
    if (attack->hurt.empty()) attack->hurt = hurt;  // the legacy flinch plays this component's hurt clip
  }
  if (auto* status = gameObject().getComponent<CharacterStatus>()) status->useMecanim = false;
}

void PlayerAnimationC::start() {
  player = &gameObject();
  controller_ = gameObject().getComponent<CharacterController>();
  AnimationSpeedSet();
  if (Animation* a = legacy_.get()) {
    if (AnimationState* s = jump.empty() ? nullptr : a->state(jump.name))
      s->wrapMode = WrapMode::ClampForever;
    if (AnimationState* s = hurt.empty() ? nullptr : a->state(hurt.name)) s->layer = kHurtLayer;
  }
}

void PlayerAnimationC::AnimationSpeedSet() {
  const auto* attack = gameObject().getComponent<AttackTriggerC>();
  mainModel = attack && attack->mainModel ? attack->mainModel.get() : &gameObject();
  legacy_ = mainModel->getComponent<Animation>();
  Animation* a = legacy_.get();
  if (!a) return;
  for (const AnimationClip* clip : {&run, &right, &left})
    if (AnimationState* s = clip->empty() ? nullptr : a->state(clip->name)) s->speed = runMaxAnimationSpeed;
  if (AnimationState* s = back.empty() ? nullptr : a->state(back.name)) s->speed = backMaxAnimationSpeed;
}

void PlayerAnimationC::update() {
  Animation* a = legacy_.get();
  if (!a) return;
  const Input& in = world().input();
  const float h = in.getAxis("Horizontal");
  const float v = in.getAxis("Vertical");
  const CharacterController* cc = controller_.get();
  const AnimationClip* pick = &idle;
  if (cc && !cc->isGrounded())
    pick = &jump;
  else if (h > kPushed)
    pick = &right;
  else if (h < -kPushed)
    pick = &left;
  else if (v > kPushed)
    pick = &run;
  else if (v < -kPushed)
    pick = &back;
  if (!pick->empty()) a->crossFade(pick->name, kFade);
}

void PlayerAnimationC::describe(Describer<PlayerAnimationC>& d) {
  SD_FIELD(d, runMaxAnimationSpeed);
  SD_FIELD(d, backMaxAnimationSpeed);
  SD_FIELD(d, sprintAnimationSpeed);
  SD_FIELD(d, player);
  SD_FIELD(d, mainModel);
  SD_FIELD(d, idle);
  SD_FIELD(d, run);
  SD_FIELD(d, right);
  SD_FIELD(d, left);
  SD_FIELD(d, back);
  SD_FIELD(d, jump);
  SD_FIELD(d, hurt);
  SD_OP(d, AnimationSpeedSet);
}
SD_REGISTER_COMPONENT(PlayerAnimationC);

}  // namespace sd
