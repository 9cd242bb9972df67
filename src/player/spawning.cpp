/*
 * Places the player in a scene, summons pets and switches the player's visible model. The three
 * components work independently but meet in the player's AttackTriggerC: the spawn point reads its
 * camera, the summoner replaces its pet, and the switcher sets its model. Spawning and summoning
 * happen once, in start, while switching is done on demand by index.
 */
#include "player/spawning.hpp"

#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "player/attack_trigger.hpp"
#include "player/character_status.hpp"
#include "player/projectile_status.hpp"

namespace sd {

// --- spawn points ----------------------------------------------------------------------------------

void SpawnPlayerC::start() {
  if (GameObject* existing = world().findWithTag(tags::Player)) {
    const auto* status = existing->getComponent<CharacterStatus>();
    // An empty name, or one that matches no object, leaves the player where it stands.
    if (status && !status->spawnPointName.empty())
      if (GameObject* point = world().find(status->spawnPointName))
        existing->transform().setPositionAndRotation(point->transform().position(),
                                                     point->transform().rotation());
    // One main camera: the one the player came with.
    if (const auto* attack = existing->getComponent<AttackTriggerC>())
      if (GameObject* own = attack->Maincam.get())
        for (GameObject* cam : world().findGameObjectsWithTag(tags::MainCamera))
          if (cam != own) world().destroy(*cam);
    // Leaving here keeps a second player from being created beside the first.
    return;
  }
  const GameObject* original = player.get();
  if (!original) {
    log::error("SpawnPlayerC on '{}': no player template in 'player'", gameObject().path());
    return;
  }
  GameObject& spawned = world().instantiate(*original, transform().position(), transform().rotation());
  // The template may be stored inactive, so the copy is switched on explicitly.
  spawned.setActive(true);
  // Looked up after the player is created, so that a camera arriving with it can be found.
  mainCam_ = world().findWithTag(tags::MainCamera);
  // (The cursor is the window's: a desktop window keeps it free for the on-screen controls.)
  // The fighters' brains are the enemies' business: they take the new player by message.
  for (GameObject* enemy : world().findGameObjectsWithTag(tags::Enemy))
    enemy->sendMessage("SetFollowTarget", Handle<GameObject>(&spawned));
}

void SpawnPlayerC::describe(Describer<SpawnPlayerC>& d) { SD_FIELD(d, player); }
SD_REGISTER_COMPONENT(SpawnPlayerC);

// --- pets --------------------------------------------------------------------------------------------

void SpawnPetC::start() {
  // The shooter is the one Setting stored on this same object, so the projectile must be armed
  // before this start runs.
  const auto* shot = gameObject().getComponent<ProjectileStatus>();
  GameObject* shooter = shot ? shot->shooter.get() : nullptr;
  const GameObject* prefab = petPrefab.get();
  if (shooter && prefab) {
    // The old pet dies before the new one takes its place in the attack component, which keeps the
    // owner to one pet. A shooter without that component still gets a pet, but no link to it is
    // kept for the next summoning.
    auto* attack = shooter->getComponent<AttackTriggerC>();
    if (attack)
      if (GameObject* old = attack->pet.get())
        if (auto* status = old->getComponent<CharacterStatus>()) status->Death();
    GameObject& pet = world().instantiate(*prefab, transform().position() + Vec3::up() * additionY,
                                          shooter->transform().rotation());
    pet.setActive(true);
    pet.sendMessage("SetMaster", Handle<GameObject>(shooter));
    if (attack) attack->pet = &pet;
  } else {
    log::error("SpawnPetC on '{}': no shooter or no 'petPrefab'; nothing is summoned", gameObject().path());
  }
  // The summoning object goes whether or not a pet appeared.
  world().destroy(gameObject());
}

void SpawnPetC::describe(Describer<SpawnPetC>& d) {
  SD_FIELD(d, petPrefab);
  SD_FIELD(d, additionY);
}
SD_REGISTER_COMPONENT(SpawnPetC);

// --- the character switcher ------------------------------------------------------------------------

void Players::describe(Describer<Players>& d) {
  SD_FIELD(d, mainPlayer);
  SD_FIELD(d, radius_charController);
  SD_FIELD(d, height_charController);
  SD_FIELD(d, charControllerPos);
}

// Until this has run the handles are empty, and ActivePlayerWithIndex would switch models without
// touching the capsule, the animator or the attack component.
void ChangePlayer::start() {
  controller_ = gameObject().getComponent<CharacterController>();
  animator_ = gameObject().getComponent<StateMachineAttackAnimator>();
  attack_ = gameObject().getComponent<AttackTriggerC>();
}

void ChangePlayer::ActivePlayerWithIndex(int index) {
  // Checked before anything is hidden, so a bad index leaves the current model showing. With three
  // entries, 0 to 2 are accepted.
  if (index < 0 || static_cast<size_t>(index) >= players.size()) {
    log::error("ChangePlayer on '{}': no model {} in 'players' ({} entries)", gameObject().path(), index,
               players.size());
    return;
  }
  // Hiding all models first and showing the chosen one afterwards also works when two entries
  // share a model.
  for (const Players& p : players)
    if (GameObject* m = p.mainPlayer.get()) m->setActive(false);
  const Players& chosen = players[static_cast<size_t>(index)];
  if (CharacterController* c = controller_.get()) {
    c->center = chosen.charControllerPos;
    c->radius = chosen.radius_charController;
    c->height = chosen.height_charController;
  }
  GameObject* model = chosen.mainPlayer.get();
  if (!model) return;
  model->setActive(true);
  // The state machine would otherwise go on driving the animator of the hidden model.
  if (StateMachineAttackAnimator* a = animator_.get())
    a->animator = model->getComponentInChildren<Animator>(true);
  // PlayerAnimationC keeps its own reference to the model and follows this change when its
  // AnimationSpeedSet is called.
  if (AttackTriggerC* t = attack_.get()) t->mainModel = model;
}

// Null stands for both a bad index and an entry without a model, and nothing is logged.
GameObject* ChangePlayer::modelObject(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= players.size()) return nullptr;
  return players[static_cast<size_t>(index)].mainPlayer.get();
}

int ChangePlayer::GetActivePlayerIndex() const {
  for (size_t i = 0; i < players.size(); ++i)
    if (const GameObject* m = players[i].mainPlayer.get(); m && m->activeSelf()) return static_cast<int>(i);
  // Also the answer when no model is active, so 0 does not prove that the first one is showing.
  return 0;
}

void ChangePlayer::describe(Describer<ChangePlayer>& d) {
  SD_FIELD(d, players);
  SD_OP(d, ActivePlayerWithIndex);
}
SD_REGISTER_COMPONENT(ChangePlayer);

}  // namespace sd
