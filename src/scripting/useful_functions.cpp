/*
 * Switches the scene between walking and driving, points the guidance arrows, reports the level's
 * outcome and plays the opening cut-scene. start() uses the saved quest number to pick the level's
 * targets and vehicle marker, and the other methods then work on the handles the scene filled in.
 * EnableVehicle and EnablePlayer change cameras and figures themselves and leave the flag,
 * joystick group and car canvas to the car-control pair. Handles that are dereferenced here are
 * tested first, so an empty one skips its step.
 */
#include "scripting/useful_functions.hpp"

#include "ads/ad_sdk_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "scripting/character_switch.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/scripting_run.hpp"
#include "story/guidance.hpp"
#include "story/quest_manager.hpp"
#include "story/quests.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {

// These small structs describe themselves because UsefulFunctions holds them by value, in lists or
// as single fields, and its own describe() names only the outer member.
void StartCutscene_class::describe(Describer<StartCutscene_class>& d) {
  SD_FIELD(d, cutsceneParent);
  SD_FIELD(d, cutsceneTime);
}

void ArrowTargets::describe(Describer<ArrowTargets>& d) { SD_FIELD(d, targets); }

void Conversations::describe(Describer<Conversations>& d) {
  SD_FIELD(d, person1Image);
  SD_FIELD(d, person2Image);
  SD_FIELD(d, convoText);
  SD_FIELD(d, isTwoPerson);
}

// The cached handle sits in the run's ScriptingRun and not in a static, so the lookup stays tied
// to the world passed in.
UsefulFunctions* UsefulFunctions::Instance(World& world) {
  return findCached(world, world.run().get<ScriptingRun>().director);
}

namespace {

// Gives null for an empty handle and for an object without children; the count is tested before
// child(0) is taken.
GameObject* firstChild(const Handle<GameObject>& h) {
  GameObject* o = h.get();
  return o && o->transform().childCount() > 0 ? &o->transform().child(0)->gameObject() : nullptr;
}

// Switches the child and leaves the holder's own state alone, since the holder carries the arrow
// component that SetArrowTarget writes to.
void showFirstChild(const Handle<GameObject>& h, bool active) {
  if (GameObject* c = firstChild(h)) c->setActive(active);
}

}  // namespace

// A level without a row in one of the lists is logged and the rest of the setup still runs.
void UsefulFunctions::start() {
  const int level = world().prefs().getInt(keys::Quest);
  // The level's row replaces whatever the scene stored in this list. Without a row it stays empty,
  // and SetArrowTarget then returns at its range check.
  currentTargets.clear();
  // The sign is tested before the cast, because a negative level would become a huge size_t. With
  // 3 rows, levels 0 to 2 pass and level 3 is logged.
  if (level >= 0 && static_cast<size_t>(level) < arrowTargets.size())
    currentTargets = arrowTargets[static_cast<size_t>(level)].targets;
  else
    log::error("UsefulFunctions on '{}': no guidance targets for level {} in 'arrowTargets'",
               gameObject().path(), level);
  // Both arrows must be found before SetArrowTarget runs, as it reaches them only through these
  // handles.
  arrow = world().findWithTag(tags::arrow);
  arrowCar = world().findWithTag(tags::arrowCar);
  SetArrowTarget(currentTargetIndex);
  if (level >= 0 && static_cast<size_t>(level) < vehiclePosition.size())
    ChangeVehiclePosition(vehiclePosition[static_cast<size_t>(level)].get());
  else
    log::error("UsefulFunctions on '{}': no vehicle start for level {} in 'vehiclePosition'",
               gameObject().path(), level);
}

// --- guidance and outcome ---------------------------------------------------------------------

void UsefulFunctions::SetArrowTarget(int index) {
  // With 4 targets, indices 0 to 3 go on, while -1 and 4 leave both arrows on their former target.
  // currentTargetIndex is not written here, so guidanceIndex() does not follow from this call.
  if (index < 0 || static_cast<size_t>(index) >= currentTargets.size()) return;
  GameObject* target = currentTargets[static_cast<size_t>(index)].get();
  if (!target) return;
  // The target that was active before is not switched off here.
  target->setActive(true);
  // Both arrows get the target whichever mode is on, so the hidden one is already right after a
  // mode switch. The type is written sd::arrow because the member arrow hides its name inside this
  // class.
  for (const Handle<GameObject>* holder : {&arrow, &arrowCar})
    if (GameObject* a = holder->get())
      if (auto* pointer = a->getComponent<sd::arrow>()) pointer->target = target;
}

// Nothing moves unless both the vehicle and the marker exist, so an empty entry in vehiclePosition
// leaves the vehicle where it stands.
void UsefulFunctions::ChangeVehiclePosition(GameObject* newPos) {
  GameObject* vehicle = mainVehicle.get();
  if (!vehicle || !newPos) return;
  vehicle->transform().setPosition(newPos->transform().position());
  vehicle->transform().setRotation(newPos->transform().localRotation());
}

// Finds the arrows by tag again, so it does not depend on start() having filled the handles. Both
// models are hidden whatever the mode, but a later mode switch would show one again through
// showArrowModels.
void UsefulFunctions::SuccessLevel() {
  if (QuestManager* q = QuestManager::Instance(world())) q->isSuccess = true;
  for (const Tag tag : {tags::arrow, tags::arrowCar})
    if (GameObject* a = world().findWithTag(tag); a && a->transform().childCount() > 0)
      a->transform().child(0)->gameObject().setActive(false);
}

// Calls the controller directly, where SuccessLevel only raises a flag for it to pick up. Without
// a controller neither has an effect on the outcome.
void UsefulFunctions::GameFail() {
  if (QuestManager* q = QuestManager::Instance(world())) q->GameOver();
}

// --- walking and driving ----------------------------------------------------------------------

void UsefulFunctions::showArrowModels(bool walking) {
  // One flag drives both models in opposite directions, so they are never switched on together:
  // false hides the walking arrow's model and shows the driving one's.
  showFirstChild(arrow, walking);
  showFirstChild(arrowCar, !walking);
}

// Not an exact mirror of EnablePlayer: that one never hides PlayerVehicleParent, so the vehicle
// remains in the scene after the player gets out.
void UsefulFunctions::EnableVehicle() {
  story::show(PlayerVehicleParent, true);
  story::show(PlayerCamera, false);
  story::show(vehicleCamera, true);
  story::show(player, false);
  EnableCarControls();
  showArrowModels(false);
}

void UsefulFunctions::EnablePlayer() {
  story::show(joystickk, true);
  // The engine has to be silenced explicitly, because the vehicle set stays switched on after the
  // player leaves it.
  if (CarController* c = CarController::current(world())) c->StopEngineSound();
  // The player is moved while still hidden, so it comes back at the exit point and not where it
  // got in.
  ChangePlayerPos();
  story::show(vehicleCamera, false);
  story::show(PlayerCamera, true);
  story::show(player, true);
  DisableCarControls();
  showArrowModels(true);
}

// A touchId of -1 leaves the stick without a finger. The component is looked for on the group's
// first child; a group without one is passed over.
void UsefulFunctions::dropJoystickFinger() {
  // A finger still held on the joystick must not keep steering while it is hidden.
  if (GameObject* j = firstChild(joystic))
    if (auto* stick = j->getComponent<VirtualJoystick>()) stick->touchId = -1;
}

void UsefulFunctions::EnableCarControls() {
  // car() gives a reference, so this assignment writes the run-wide flag itself.
  car(world()) = true;
  dropJoystickFinger();
  story::show(joystic, false);
  // Only the canvas component is switched; the active state of its object is not touched.
  if (Canvas* c = carControlsCanvas.get()) c->setEnabled(true);
}

// Needs no dropJoystickFinger, because EnableCarControls let the finger go when it hid the group.
void UsefulFunctions::DisableCarControls() {
  car(world()) = false;
  story::show(joystic, true);
  if (Canvas* c = carControlsCanvas.get()) c->setEnabled(false);
}

// Reads the exit's position at the moment of the call and copies the position only, so the player
// keeps its own rotation.
void UsefulFunctions::ChangePlayerPos() {
  GameObject* p = player.get();
  GameObject* exit = playerpos.get();
  if (p && exit) p->transform().setPosition(exit->transform().position());
}

// The assignment replaces the whole constraint set, so a constraint the body had before is not
// kept, and MoveCar does not bring it back.
void UsefulFunctions::StopCar() {
  if (GameObject* v = mainVehicle.get())
    if (auto* body = v->getComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezePosition;
}

void UsefulFunctions::MoveCar() {
  if (GameObject* v = mainVehicle.get())
    if (auto* body = v->getComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::None;
}

// --- HUD and panels ---------------------------------------------------------------------------

void UsefulFunctions::EnableCanvas_Hud() {
  story::show(canvas_hud, true);
  story::show(joystic, true);
}

void UsefulFunctions::DisableCanvas_Hud() {
  story::show(canvas_hud, false);
  // Cut-scenes and panels come through here too, so a finger held when one opens is released just
  // as on entering a vehicle.
  dropJoystickFinger();
  story::show(joystic, false);
}

// The HUD goes before the panel appears, and DisableCameraPanel works in the reverse order, so
// neither step puts the two on together.
void UsefulFunctions::EnableCameraPanel() {
  DisableCanvas_Hud();
  story::show(panel_camera, true);
}

void UsefulFunctions::DisableCameraPanel() {
  story::show(panel_camera, false);
  EnableCanvas_Hud();
}

// The point is looked up by tag on each call and not cached, so it may be a different object from
// one call to the next. The camera stays put if either object is missing.
void UsefulFunctions::AlignPictureCamera() {
  GameObject* point = world().findWithTag(camPoint_);
  GameObject* cam = snapPictureCamera.get();
  if (!point || !cam) return;
  cam->transform().setPosition(point->transform().position());
  cam->transform().setRotation(point->transform().localRotation());
}

void UsefulFunctions::EnableBuyPanel() { story::show(buyCanvas, true); }

void UsefulFunctions::DisableBuyPanel() { story::show(buyCanvas, false); }

// Brings back the HUD that EnableShoppingCanvas hid and declares the level won in one call, so a
// button needs only this one entry.
void UsefulFunctions::FinishToShop() {
  EnableCanvas_Hud();
  SuccessLevel();
}

// --- entry points for buttons and animation events --------------------------------------------

void UsefulFunctions::EnableObjects(GameObject* o) {
  // A null argument is accepted and does nothing, as in the two methods below.
  if (o) o->setActive(true);
}

void UsefulFunctions::DisableObjects(GameObject* o) {
  if (o) o->setActive(false);
}

void UsefulFunctions::DisableButton(Button* b) {
  if (b) b->interactable = false;
}

// The state name is scene data, so renaming the state in the animator calls for the same change in
// doorOpenRight.
void UsefulFunctions::PlayMainDoorAnim() {
  if (GameObject* door = mainDoorAnim.get())
    if (auto* a = door->getComponent<Animator>()) a->play(doorOpenRight);
}

// Adds 0.3 to each axis and does not multiply: a scale of 1 becomes 1.3, then 1.6 on the next
// call. There is no upper limit, and unequal axes change their proportions.
void UsefulFunctions::ChangeTigerSize() {
  if (GameObject* p = player.get())
    p->transform().setLocalScale(p->transform().localScale() + Vec3::one() * 0.3f);
}

// --- the opening cut-scene --------------------------------------------------------------------

Routine UsefulFunctions::StartLevelCutscene() {
  // Read once and kept across the wait, so the level that hides the player below is the same one
  // that shows it again, even if the preference changes meanwhile.
  const int level = world().prefs().getInt(keys::Quest);
  DisableCanvas_Hud();
  // The first level's cut-scene plays the player's own entrance.
  if (level == 0) {
    story::show(player, false);
    story::show(bodyguardsFollow, false);
  }
  // The statement is written before the wait, so the box already holds it when it is shown at the
  // end. If the controller, the quest list, the box or its text is missing, this step is skipped.
  QuestManager* quest = QuestManager::Instance(world());
  auto* quests = gameObject().getComponent<Quests>();
  if (quest && quests && level >= 0 && static_cast<size_t>(level) < quests->allQuests.size())
    if (Image* box = quest->infoBox.get())
      if (Text* t = box->gameObject().getComponentInChildren<Text>(true))
        t->text = quests->allQuests[static_cast<size_t>(level)].statement;
  // The level's own character model, where the player has a switcher (a scene whose player is
  // one chosen character has none).
  if (GameObject* p = player.get())
    if (auto* switcher = p->getComponent<CharacterSwitch>()) {
      // A missing entry is only logged: the switcher keeps its current model and the cut-scene
      // goes on.
      if (level >= 0 && static_cast<size_t>(level) < activePlayerIndex.size())
        switcher->ActivePlayerWithIndex(activePlayerIndex[static_cast<size_t>(level)]);
      else
        log::error("UsefulFunctions on '{}': no character model for level {} in 'activePlayerIndex'",
                   gameObject().path(), level);
    }
  // Points into strtCutscenes, so it must not be used after the wait, during which the list could
  // change. Its last use is the wait's own argument.
  const StartCutscene_class* set = level >= 0 && static_cast<size_t>(level) < strtCutscenes.size()
                                       ? &strtCutscenes[static_cast<size_t>(level)]
                                       : nullptr;
  if (!set)
    log::error("UsefulFunctions on '{}': no opening cut-scene for level {} in 'strtCutscenes'",
               gameObject().path(), level);
  // Handles are copied into the routine, so exactly the objects switched on here are switched off
  // after the wait. Without a controller or a set they stay empty.
  Handle<GameObject> cam = quest ? quest->CutSceneCam : Handle<GameObject>();
  Handle<GameObject> parent = set ? set->cutsceneParent : Handle<GameObject>();
  story::show(cam, true);
  story::show(parent, true);
  // With a set, the camera and its parent stay on for cutsceneTime seconds; without one the wait
  // is 0 and the sequence goes straight on to the quest box.
  co_await Wait(set ? set->cutsceneTime : 0.0);
  story::show(cam, false);
  story::show(parent, false);
  // Fetched after the wait and not kept across it; a director without this component skips the
  // step.
  if (auto* roots = gameObject().getComponent<dogsactive>()) {
    story::show(roots->cams, true);
    roots->EnableDialogBoxAndButton();
  }
  // Undoes the hiding done before the wait. Both conditions must stay the same, or the player
  // would remain hidden.
  if (level == 0) {
    story::show(player, true);
    story::show(bodyguardsFollow, true);
  }
  // The HUD stays hidden until the box is confirmed.
  if (QuestManager* q = QuestManager::Instance(world())) story::show(q->infoBox, true);
  // Comes last, once the box has been asked for; a world without an ad manager simply ends the
  // sequence here.
  if (auto* ads = AdSdkManager::instance(world())) ads->ShowNative();
}

// A new scene reference needs its line here as well as its member in the header. camPoint_ is not
// listed, so its tag stays the one set in the header.
void UsefulFunctions::describe(Describer<UsefulFunctions>& d) {
  SD_FIELD(d, vehicleCamera);
  SD_FIELD(d, joystickk);
  SD_FIELD(d, PlayerVehicleParent);
  SD_FIELD(d, PlayerCamera);
  SD_FIELD(d, strtCutscenes);
  SD_FIELD(d, activePlayerIndex);
  SD_FIELD(d, player);
  SD_FIELD(d, playerpos);
  SD_FIELD(d, _carSceneManager);
  SD_FIELD(d, canvas_hud);
  SD_FIELD(d, joystic);
  SD_FIELD(d, carControlsCanvas);
  SD_FIELD(d, arrowTargets);
  SD_FIELD(d, currentTargets);
  SD_FIELD(d, currentTargetIndex);
  SD_FIELD(d, arrow);
  SD_FIELD(d, arrowCar);
  SD_FIELD(d, converationPanel);
  SD_FIELD(d, conversText);
  SD_FIELD(d, person1Image);
  SD_FIELD(d, person2Image);
  SD_FIELD(d, shopCutscene);
  SD_FIELD(d, buyCanvas);
  SD_FIELD(d, vehiclePosition);
  SD_FIELD(d, mainVehicle);
  SD_FIELD(d, doorOpenRight);
  SD_FIELD(d, doorCloseRight);
  SD_FIELD(d, mainDoorAnim);
  SD_FIELD(d, carCutscene_parent);
  SD_FIELD(d, moveJoystick);
  SD_FIELD(d, audience);
  SD_FIELD(d, explosionPrtcles_parent);
  SD_FIELD(d, dancingPlayer);
  SD_FIELD(d, danceFollowCam);
  SD_FIELD(d, bodyguardsFollow);
  SD_FIELD(d, bodyguardsOnStage);
  SD_FIELD(d, playerWithcamMan_Convo);
  SD_FIELD(d, handshakePlayer);
  SD_FIELD(d, handshake_cameraMan);
  SD_FIELD(d, panel_camera);
  SD_FIELD(d, camManSnapPos);
  SD_FIELD(d, playerWithPos);
  SD_FIELD(d, snapImage_Parent);
  SD_FIELD(d, snapPictureCamera);
  SD_FIELD(d, camButton);
  SD_FIELD(d, camAnglePoint1);
  SD_FIELD(d, camAnglePoint2);
  SD_FIELD(d, officeDoor);
  SD_FIELD(d, cameraManSitting);
  SD_FIELD(d, playerSitInOffice);
  SD_FIELD(d, officeCutsceneParent);
  SD_FIELD(d, cameraManWalkinglvl4);
  SD_FIELD(d, uploadPanel);
  SD_FIELD(d, uploadSlider);
  SD_FIELD(d, isUpload);
  SD_FIELD(d, uploadBtn);
  SD_FIELD(d, poinOutImg);
  SD_FIELD(d, likeText);
  SD_FIELD(d, subscriberText);
  SD_FIELD(d, followText);
  SD_FIELD(d, increaseSocialMedia);
  SD_FIELD(d, aiFollowPlayer);
  SD_FIELD(d, followPoint);
  SD_FIELD(d, fearGirl);
  SD_FIELD(d, fearMan);
  SD_FIELD(d, sideCamera);
  SD_FIELD(d, sideCamera2);
  SD_FIELD(d, playerThrowSpider);
  SD_FIELD(d, playerThrowSpider2);
  SD_FIELD(d, dropSpider);
  SD_FIELD(d, dropSpider2);
  SD_FIELD(d, frontCamWithStand);
  SD_FIELD(d, talkOnFrontCam);
  SD_FIELD(d, sayThanks);
  SD_FIELD(d, isFirsPerson);
  SD_FIELD(d, finishLevel);
  SD_FIELD(d, officeDoorAnim);
  SD_FIELD(d, cameraManFollowing);
  SD_FIELD(d, gfFollowing);
  SD_FIELD(d, sitingPlayerAndGf);
  SD_FIELD(d, talkWithGF_convo);
  SD_FIELD(d, shopMainGate);
  SD_FIELD(d, followingGflvl7);
  SD_FIELD(d, showRoomCars);
  SD_FIELD(d, buy_button);
  SD_FIELD(d, buyPanel);
  SD_FIELD(d, buyCloth_p);
  SD_FIELD(d, buyCar_p);
  SD_FIELD(d, garageGate);
  SD_FIELD(d, isCloth);
  SD_FIELD(d, camAnglePoint1lvl8);
  SD_FIELD(d, camAnglePoint2lvl8);
  SD_FIELD(d, schoolDoor);
  SD_FIELD(d, schoolInnerDoor);
  SD_FIELD(d, handshakeParent);
  SD_FIELD(d, teacherIdle);
  SD_FIELD(d, camManFollowinglvl9);
  SD_FIELD(d, camManTakingSnaplvl9);
  SD_FIELD(d, ClassRoomcamera);
  SD_FIELD(d, check);
  SD_FIELD(d, teacherHandshake);
  SD_FIELD(d, playerhandshakelvl10);
  SD_FIELD(d, cameraManFollowingLvl10);
  SD_FIELD(d, cameraManSittingLvl10);
  SD_FIELD(d, playerSitInOfficeLvl10);
  SD_FIELD(d, officeCutsceneParentLvl10);
  // Methods listed from here on can be called by name, including routines such as OpenDoor.
  // StartLevelCutscene, StartConversations and the stunt routines are not listed, so they have to
  // be started from code.
  SD_OP(d, SetArrowTarget);
  SD_OP(d, ChangeVehiclePosition);
  SD_OP(d, SuccessLevel);
  SD_OP(d, GameFail);
  SD_OP(d, EnableVehicle);
  SD_OP(d, EnablePlayer);
  SD_OP(d, EnableCarControls);
  SD_OP(d, DisableCarControls);
  SD_OP(d, ChangePlayerPos);
  SD_OP(d, StopCar);
  SD_OP(d, MoveCar);
  SD_OP(d, EnableCanvas_Hud);
  SD_OP(d, DisableCanvas_Hud);
  SD_OP(d, EnableCameraPanel);
  SD_OP(d, DisableCameraPanel);
  SD_OP(d, AlignPictureCamera);
  SD_OP(d, EnableBuyPanel);
  SD_OP(d, DisableBuyPanel);
  SD_OP(d, EnableShoppingCanvas);
  SD_OP(d, DisableShoppingCanvas);
  SD_OP(d, FinishToShop);
  SD_OP(d, EnableObjects);
  SD_OP(d, DisableObjects);
  SD_OP(d, DisableButton);
  SD_OP(d, PlayMainDoorAnim);
  SD_OP(d, ChangeTigerSize);
  SD_OP(d, startStageShow);
  SD_OP(d, MeetWithCameraMan);
  SD_OP(d, StartSnapCutscene);
  SD_OP(d, StuntCutScene);
  SD_OP(d, DetectStuntVehicle);
  SD_OP(d, OpenOfficeDoor);
  SD_OP(d, OfficeCutsceneLvl4);
  SD_OP(d, FearGirl);
  SD_OP(d, EnableFrontCam);
  SD_OP(d, SitAndTalkRestaurant);
  SD_OP(d, SchoolMeetCutscene);
  SD_OP(d, Cam_Btn_Click);
  SD_OP(d, BuyBtn_Click);
  SD_OP(d, StartUpload_BtnClick);
  SD_OP(d, StartDance);
  SD_OP(d, Temp_Buy_Panel);
  SD_OP(d, DisableJoyStick);
  SD_OP(d, OpenDoor);
  SD_OP(d, OpenKitchenDoor);
  SD_OP(d, PickLagguage);
}
SD_REGISTER_COMPONENT(UsefulFunctions);

}  // namespace sd
