// The stage show of the first level, the camera-man meeting and the photo shoot of the second.
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"
#include "story/show.hpp"

namespace sd {

namespace {

// The dancing double's three phases, and the handshake of both handshake doubles.
constexpr AnimatorId kOne{"one"}, kTwo{"two"}, kThree{"three"}, kHandshake{"handshake"};

// The dance ends with the player dropped onto the stage over the double; the handshake double
// stands lower than the player's feet, so the player is lifted by its own height (metres).
constexpr float kAboveDancer = 2.0f;
constexpr float kAboveHandshake = 1.7f;

Animator* animatorOf(const Handle<GameObject>& h) {
  GameObject* o = h.get();
  return o ? o->getComponent<Animator>() : nullptr;
}

void setBool(const Handle<GameObject>& h, AnimatorId parameter, bool value) {
  if (Animator* a = animatorOf(h)) a->setBool(parameter, value);
}

void enableAnimator(const Handle<GameObject>& h, bool on) {
  if (Animator* a = animatorOf(h)) a->setEnabled(on);
}

// Puts `who` `lift` metres above `where`, turned as `where` is.
void placeAbove(const Handle<GameObject>& who, const Handle<GameObject>& where, float lift) {
  GameObject* w = who.get();
  const GameObject* at = where.get();
  if (!w || !at) return;
  w->transform().setPositionAndRotation(at->transform().position() + Vec3::up() * lift,
                                        at->transform().rotation());
}

}  // namespace

void UsefulFunctions::startStageShow() {
  DisableCanvas_Hud();
  story::show(player, false);
  story::show(dancingPlayer, true);
  startRoutine(dance());
}

void UsefulFunctions::StartDance() { startRoutine(dance()); }

void UsefulFunctions::MeetWithCameraMan() { startRoutine(handshake()); }

void UsefulFunctions::StartSnapCutscene() { startRoutine(photoShoot()); }

void UsefulFunctions::Cam_Btn_Click() {
  startRoutine(shutter());
  // One picture: the button stays dead from the first press on.
  if (Button* b = camButton.get()) b->interactable = false;
}

// Eighteen seconds: two of fireworks, then dance phases of 6, 6 and 4 seconds.
Routine UsefulFunctions::dance() {
  // The stage camera waits for the fireworks before it starts its move.
  enableAnimator(danceFollowCam, false);
  story::show(bodyguardsOnStage, true);
  story::show(bodyguardsFollow, false);
  story::show(danceFollowCam, true);
  story::show(explosionPrtcles_parent, true);
  co_await Wait(2.0);

  enableAnimator(danceFollowCam, true);
  story::show(explosionPrtcles_parent, false);
  setBool(dancingPlayer, kOne, true);
  co_await Wait(6.0);

  setBool(dancingPlayer, kOne, false);
  setBool(dancingPlayer, kTwo, true);
  co_await Wait(6.0);

  setBool(dancingPlayer, kTwo, false);
  setBool(dancingPlayer, kThree, true);
  co_await Wait(4.0);

  setBool(dancingPlayer, kThree, false);
  setBool(dancingPlayer, kTwo, false);
  setBool(dancingPlayer, kOne, false);
  placeAbove(player, dancingPlayer, kAboveDancer);
  story::show(dancingPlayer, false);
  story::show(player, true);
  // The stage camera and the bodyguards on stage stay for the success screen.
  SuccessLevel();
}

Routine UsefulFunctions::handshake() {
  DisableCanvas_Hud();
  story::show(player, false);
  setBool(handshake_cameraMan, kHandshake, true);
  story::show(handshakePlayer, true);
  setBool(handshakePlayer, kHandshake, true);
  co_await Wait(2.0);

  setBool(handshake_cameraMan, kHandshake, false);
  story::show(handshakePlayer, false);
  placeAbove(player, handshakePlayer, kAboveHandshake);
  story::show(player, true);
  setBool(handshakePlayer, kHandshake, false);
  // Its end brings the HUD back and, in the second level, sets the camera man following.
  StartConversations(playerWithcamMan_Convo);
}

Routine UsefulFunctions::photoShoot() {
  story::show(camManSnapPos, true);
  story::show(handshake_cameraMan, false);
  story::show(player, false);
  story::show(playerWithPos, true);
  story::show(snapImage_Parent, true);
  QuestManager* quest = QuestManager::Instance(world());
  const Handle<GameObject> cutsceneCam = quest ? quest->CutSceneCam : Handle<GameObject>();
  story::show(cutsceneCam, true);
  co_await Wait(7.0);

  story::show(cutsceneCam, false);
  story::show(snapImage_Parent, false);
  story::show(snapPictureCamera, true);
  EnableCameraPanel();
  AlignPictureCamera();
  // The scene now waits for the shutter, however long that takes.
}

Routine UsefulFunctions::shutter() {
  DisableCameraPanel();
  enableAnimator(snapPictureCamera, true);
  co_await Wait(2.0);

  enableAnimator(snapPictureCamera, false);
  story::show(snapPictureCamera, false);
  story::show(playerWithPos, false);
  story::show(player, true);
  SuccessLevel();
}

}  // namespace sd
