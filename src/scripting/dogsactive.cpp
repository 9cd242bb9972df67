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
  d.field("germanshepherds", &dogsactive::germanshepherds);
  d.field("playerMeshes", &dogsactive::playerMeshes);
  d.field("joysticks", &dogsactive::joysticks);
  d.field("cams", &dogsactive::cams);
  d.field("canva_hud", &dogsactive::canva_hud);
  d.field("canva_Dialogbox", &dogsactive::canva_Dialogbox);
  d.field("cfpp", &dogsactive::cfpp);
  d.field("completed", &dogsactive::completed);
  d.op("enableComponents", &dogsactive::enableComponents);
  d.op("disableComponents", &dogsactive::disableComponents);
  d.op("EnableDialogBoxAndButton", &dogsactive::EnableDialogBoxAndButton);
}
SD_REGISTER_COMPONENT(dogsactive);

}  // namespace sd
