/*
 * Gives the player meshes the chosen character's texture when the scene starts, then shows or
 * hides the controls and dialog canvases on request. One call hides all three groups after a wait,
 * while showing is immediate and split in two: the joysticks return through one call, both
 * canvases through the other.
 */
#include "scripting/dogsactive.hpp"

#include "menus/gameplay.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "story/show.hpp"

namespace sd {

void dogsactive::start() {
  world().time().timeScale = 1;
  applySkin(playerMeshes);
}

void dogsactive::applySkin(const std::vector<Handle<GameObject>>& meshes) const {
  const int chosen = gameplay::count(world());
  // The chosen index is checked before it is used: with three textures, 0 to 2 pass, while 3 or -1
  // leaves the meshes unchanged. An empty mesh list makes that case silent.
  if (chosen < 0 || static_cast<size_t>(chosen) >= playerTexture.size()) {
    if (!meshes.empty())
      log::error("dogsactive on '{}': no skin {} in 'playerTexture' ({} entries)", gameObject().path(),
                 chosen, playerTexture.size());
    return;
  }
  for (const auto& m : meshes)
    if (GameObject* o = m.get())
      if (auto* r = o->getComponentInChildren<MeshRenderer>(true))
        r->texture = playerTexture[static_cast<size_t>(chosen)];
}

void dogsactive::enableComponents() { story::show(joysticks, true); }

void dogsactive::disableComponents() { startRoutine(hideControls()); }

Routine dogsactive::hideControls() {
  co_await Wait(0.5);
  story::show(joysticks, false);
  story::show(canva_hud, false);
  story::show(canva_Dialogbox, false);
  static constexpr AnimatorId kRun{"run"};
  // With the joysticks gone, a run flag left on would keep the character in its running state.
  if (GameObject* p = germanshepherds.get())
    if (auto* kit = p->getComponent<StateMachineAttackAnimator>())
      if (Animator* a = kit->animator.get()) a->setBool(kRun, false);
}

void dogsactive::EnableDialogBoxAndButton() {
  story::show(canva_hud, true);
  story::show(canva_Dialogbox, true);
}

void dogsactive::describe(Describer<dogsactive>& d) {
  SD_FIELD(d, germanshepherds);
  SD_FIELD(d, playerMeshes);
  SD_FIELD(d, playerTexture);
  SD_FIELD(d, joysticks);
  SD_FIELD(d, cams);
  SD_FIELD(d, canva_hud);
  SD_FIELD(d, canva_Dialogbox);
  SD_FIELD(d, cfpp);
  SD_FIELD(d, completed);
  SD_OP(d, enableComponents);
  SD_OP(d, disableComponents);
  SD_OP(d, EnableDialogBoxAndButton);
}
SD_REGISTER_COMPONENT(dogsactive);

}  // namespace sd
