#include "scripting/dogsactive.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "story/show.hpp"

namespace sd {

void dogsactive::start() {
  log::warn(
      "dogsactive: character skins (playerTexture) and stopping the player's run animation are not built "
      "yet");
  world().time().timeScale = 1;
}

void dogsactive::enableComponents() { story::show(joysticks, true); }

void dogsactive::disableComponents() { startRoutine(hideControls()); }

Routine dogsactive::hideControls() {
  co_await Wait(0.5);
  story::show(joysticks, false);
  story::show(canva_hud, false);
  story::show(canva_Dialogbox, false);
}

void dogsactive::EnableDialogBoxAndButton() {
  story::show(canva_hud, true);
  story::show(canva_Dialogbox, true);
}

void dogsactive::describe(Describer<dogsactive>& d) {
  SD_FIELD(d, germanshepherds);
  SD_FIELD(d, playerMeshes);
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
