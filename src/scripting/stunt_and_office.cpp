// The stunt drive of levels 3 and 8 (slow motion with two fixed cameras on the jump, then the
// car stopped and the player out) and the office visit of levels 4 and 10 (the seated cut-scene
// that ends on the video upload panel). Each runs on the director as a timed sequence in scaled
// game time; starting one again runs a second copy beside the first.
#include "platform/animation/animator.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {

namespace {

// Story positions ("Quest") of the levels these scenes belong to.
constexpr int kFirstStunt = 2, kSecondStunt = 7;
constexpr int kFirstOffice = 3, kSecondOffice = 9;
// Slow motion: game time runs at 0.4 of real time, so each 2-second shot lasts 5 real seconds.
constexpr float kSlowMotion = 0.4f;
constexpr double kShotSeconds = 2;
constexpr AnimatorId kOfficeDoorOpen{"officeDoorAnim"};

void switchEngine(const Handle<GameObject>& vehicle, bool on) {
  if (GameObject* v = vehicle.get())
    if (auto* car = v->getComponent<CarController>()) car->setEngineRunning(on);
}

Handle<GameObject> cutSceneCamera(World& world) {
  QuestManager* quest = QuestManager::Instance(world);
  return quest ? quest->CutSceneCam : Handle<GameObject>();
}

}  // namespace

// --- the stunt drive --------------------------------------------------------------------------

void UsefulFunctions::StuntCutScene() { startRoutine(stuntCameras()); }

Routine UsefulFunctions::stuntCameras() {
  const int level = world().prefs().getInt(keys::Quest);
  world().time().timeScale = kSlowMotion;
  if (level == kSecondStunt)
    story::show(camAnglePoint1lvl8, true);
  else if (level == kFirstStunt)
    story::show(camAnglePoint1, true);
  switchEngine(mainVehicle, false);
  co_await Wait(kShotSeconds);

  if (level == kSecondStunt) {
    story::show(camAnglePoint1lvl8, false);
    story::show(camAnglePoint2lvl8, true);
  } else if (level == kFirstStunt) {
    story::show(camAnglePoint1, false);
    story::show(camAnglePoint2, true);
  }
  co_await Wait(kShotSeconds);

  for (const Handle<GameObject>* cam :
       {&camAnglePoint1, &camAnglePoint2, &camAnglePoint1lvl8, &camAnglePoint2lvl8})
    story::show(*cam, false);
  // The engine stays off: the car rolls on without drive towards the landing.
  world().time().timeScale = 1;
}

void UsefulFunctions::DetectStuntVehicle() { startRoutine(stuntFinish()); }

Routine UsefulFunctions::stuntFinish() {
  switchEngine(mainVehicle, false);
  co_await Wait(5.0);
  StopCar();  // frozen where it rolled to; nothing moves it again
  co_await Wait(4.5);
  EnablePlayer();
  co_await Wait(2.0);
  SuccessLevel();
}

// --- the office visit ---------------------------------------------------------------------------

void UsefulFunctions::OpenOfficeDoor() {
  if (GameObject* door = officeDoor.get())
    if (auto* a = door->getComponent<Animator>()) a->play(kOfficeDoorOpen);
}

void UsefulFunctions::OfficeCutsceneLvl4() { startRoutine(officeCutscene()); }

Routine UsefulFunctions::officeCutscene() {
  const int level = world().prefs().getInt(keys::Quest);
  story::show(player, false);
  if (level == kSecondOffice) {
    story::show(cameraManFollowingLvl10, false);
    story::show(playerSitInOfficeLvl10, true);
    story::show(cameraManSittingLvl10, true);
    story::show(officeCutsceneParentLvl10, true);
  } else if (level == kFirstOffice) {
    story::show(cameraManWalkinglvl4, false);
    story::show(playerSitInOffice, true);
    story::show(cameraManSitting, true);
    story::show(officeCutsceneParent, true);
  }
  const Handle<GameObject> cam = cutSceneCamera(world());
  story::show(cam, true);
  DisableCanvas_Hud();
  co_await Wait(7.0);

  story::show(cam, false);
  story::show(officeCutsceneParent, false);
  story::show(officeCutsceneParentLvl10, false);
  // The player stays hidden and the doubles seated: the level ends from the upload panel.
  story::show(uploadPanel, true);
}

}  // namespace sd
