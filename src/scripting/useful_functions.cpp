#include "scripting/useful_functions.hpp"

#include "ads/ad_sdk_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/scripting_run.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {

void StartCutscene_class::describe(Describer<StartCutscene_class>& d) {
  SD_FIELD(d, cutsceneParent);
  SD_FIELD(d, cutsceneTime);
}

UsefulFunctions* UsefulFunctions::Instance(World& world) {
  return findCached(world, world.run().get<ScriptingRun>().director);
}

bool& UsefulFunctions::car(World& world) { return world.run().get<ScriptingRun>().car; }

void UsefulFunctions::start() {
  log::warn(
      "UsefulFunctions: vehicle switching, guidance arrows, conversations, the character switch of the "
      "opening cut-scene and the story sequences are not built yet");
}

void UsefulFunctions::EnableCanvas_Hud() {
  story::show(canvas_hud, true);
  story::show(joystic, true);
}

void UsefulFunctions::DisableCanvas_Hud() {
  story::show(canvas_hud, false);
  // A finger still held on the joystick must not keep steering while it is hidden.
  if (GameObject* j = joystic.get(); j && j->transform().childCount() > 0)
    if (auto* stick = j->transform().child(0)->gameObject().getComponent<VirtualJoystick>())
      stick->touchId = -1;
  story::show(joystic, false);
}

Routine UsefulFunctions::StartLevelCutscene() {
  // 1.
  const int level = world().prefs().getInt(keys::Quest);
  DisableCanvas_Hud();
  // 2. The first level's cut-scene plays the player's own entrance.
  if (level == 0) {
    story::show(player, false);
    story::show(bodyguardsFollow, false);
  }
  // 3.
  QuestManager* quest = QuestManager::Instance(world());
  auto* quests = gameObject().getComponent<Quests>();
  if (quest && quests && level >= 0 && static_cast<size_t>(level) < quests->allQuests.size())
    if (Image* box = quest->infoBox.get())
      if (Text* t = box->gameObject().getComponentInChildren<Text>(true))
        t->text = quests->allQuests[static_cast<size_t>(level)].statement;
  // 5. (4, the character switch, comes with the player's character switcher.)
  const StartCutscene_class* set = level >= 0 && static_cast<size_t>(level) < strtCutscenes.size()
                                       ? &strtCutscenes[static_cast<size_t>(level)]
                                       : nullptr;
  if (!set)
    log::error("UsefulFunctions on '{}': no opening cut-scene for level {} in 'strtCutscenes'",
               gameObject().path(), level);
  Handle<GameObject> cam = quest ? quest->CutSceneCam : Handle<GameObject>();
  Handle<GameObject> parent = set ? set->cutsceneParent : Handle<GameObject>();
  story::show(cam, true);
  story::show(parent, true);
  // 6.
  co_await Wait(set ? set->cutsceneTime : 0.0);
  // 7.
  story::show(cam, false);
  story::show(parent, false);
  // 8.
  if (auto* roots = gameObject().getComponent<dogsactive>()) {
    story::show(roots->cams, true);
    roots->EnableDialogBoxAndButton();
  }
  // 9.
  if (level == 0) {
    story::show(player, true);
    story::show(bodyguardsFollow, true);
  }
  // 10. The HUD stays hidden until the box is confirmed.
  if (QuestManager* q = QuestManager::Instance(world())) story::show(q->infoBox, true);
  if (auto* ads = AdSdkManager::instance(world())) ads->ShowNative();
}

void UsefulFunctions::SuccessLevel() {
  if (QuestManager* q = QuestManager::Instance(world())) q->isSuccess = true;
  for (const char* tag : {"arrow", "arrowCar"})
    if (GameObject* a = world().findWithTag(tag); a && a->transform().childCount() > 0)
      a->transform().child(0)->gameObject().setActive(false);
}

void UsefulFunctions::GameFail() {
  if (QuestManager* q = QuestManager::Instance(world())) q->GameOver();
}

void UsefulFunctions::describe(Describer<UsefulFunctions>& d) {
  SD_FIELD(d, strtCutscenes);
  SD_FIELD(d, player);
  SD_FIELD(d, bodyguardsFollow);
  SD_FIELD(d, canvas_hud);
  SD_FIELD(d, joystic);
  SD_FIELD(d, carControlsCanvas);
  SD_OP(d, EnableCanvas_Hud);
  SD_OP(d, DisableCanvas_Hud);
  SD_OP(d, SuccessLevel);
  SD_OP(d, GameFail);
}
SD_REGISTER_COMPONENT(UsefulFunctions);

}  // namespace sd
