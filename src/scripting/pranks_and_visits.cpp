// The later story's scenes: the spider pranks, the talk in front of the camera on its stand, the
// restaurant date, the two purchases and the school visit. Each runs on the director as a timed
// sequence in scaled game time; starting one again runs a second copy beside the first.
#include "menus/gameplay.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "scripting/ikscript.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quest_manager.hpp"
#include "story/show.hpp"

namespace sd {

namespace {

// The frightened characters' animators blend their fright in on this layer.
constexpr int kFrightLayer = 1;
constexpr AnimatorId kHandshake{"handshake"};

void setFright(const Handle<GameObject>& character, float weight) {
  if (GameObject* o = character.get())
    if (auto* a = o->getComponent<Animator>()) a->setLayerWeight(kFrightLayer, weight);
}

void setBool(const Handle<GameObject>& character, AnimatorId parameter, bool value) {
  if (GameObject* o = character.get())
    if (auto* a = o->getComponent<Animator>()) a->setBool(parameter, value);
}

void destroy(World& world, const Handle<GameObject>& h) {
  if (GameObject* o = h.get()) world.destroy(*o);
}

}  // namespace

// --- spider pranks ----------------------------------------------------------------------------

void UsefulFunctions::FearGirl() { startRoutine(prank()); }

Routine UsefulFunctions::prank() {
  // The first prank frightens the girl; every later one the man. The set is chosen once, so a
  // run keeps its set even when another run ends first.
  const bool later = isFirsPerson;
  const Handle<GameObject> camera = later ? sideCamera2 : sideCamera;
  const Handle<GameObject> thrower = later ? playerThrowSpider2 : playerThrowSpider;
  const Handle<GameObject> spider = later ? dropSpider2 : dropSpider;
  const Handle<GameObject> frightened = later ? fearMan : fearGirl;

  DisableCanvas_Hud();
  story::show(camera, true);
  story::show(player, false);
  story::show(thrower, true);
  story::show(spider, true);
  co_await Wait(1.5);

  // A body makes the spider fall under gravity; a spider that fell before keeps its body.
  if (GameObject* s = spider.get())
    if (!s->getComponent<Rigidbody>()) s->addComponent<Rigidbody>();
  co_await Wait(0.5);

  story::show(dropSpider, false);
  story::show(dropSpider2, false);
  setFright(frightened, 1);
  co_await Wait(1.5);

  setFright(fearGirl, 0);
  setFright(fearMan, 0);
  story::show(playerThrowSpider, false);
  story::show(playerThrowSpider2, false);
  story::show(player, true);
  story::show(sideCamera, false);
  story::show(sideCamera2, false);
  EnableCanvas_Hud();
  isFirsPerson = true;
}

// --- the talk in front of the camera ----------------------------------------------------------

void UsefulFunctions::EnableFrontCam() { startRoutine(frontCamTalk()); }

GameObject* UsefulFunctions::walkingCharacter() const {
  // The player root does not move: its chosen character walks (and turns) in the world.
  if (QuestManager* q = QuestManager::Instance(const_cast<World&>(world()))) {
    const int i = gameplay::count(const_cast<World&>(world()));
    if (i >= 0 && static_cast<size_t>(i) < q->players.size())
      if (GameObject* c = q->players[static_cast<size_t>(i)].get()) return c;
  }
  return player.get();
}

Routine UsefulFunctions::frontCamTalk() {
  DisableCanvas_Hud();
  // Facing the world's forward; the stand's quaternion X and Z, read as degrees, are the
  // (at most one degree of) pitch and roll.
  if (GameObject* stand = frontCamWithStand.get())
    if (GameObject* who = walkingCharacter()) {
      const Quat q = stand->transform().rotation();
      who->transform().setRotation(Quat::euler(q.x, 0, q.z));
    }
  story::show(frontCamWithStand, true);
  StartConversations(talkOnFrontCam);
  // A talk of more than two lines outlasts the camera; its own end brings the HUD back.
  co_await Wait(8.0);
  story::show(frontCamWithStand, false);
  EnableCanvas_Hud();
}

// --- the restaurant ---------------------------------------------------------------------------

void UsefulFunctions::SitAndTalkRestaurant() { startRoutine(restaurantDate()); }

Routine UsefulFunctions::restaurantDate() {
  DisableCanvas_Hud();
  story::show(player, false);
  story::show(gfFollowing, false);
  story::show(sitingPlayerAndGf, true);
  co_await Wait(6.0);
  SuccessLevel();
}

// --- shopping ---------------------------------------------------------------------------------

void UsefulFunctions::BuyBtn_Click() {
  startRoutine(purchase());
  // Hidden until the buy zone is entered again.
  story::show(buy_button, false);
}

Routine UsefulFunctions::purchase() {
  DisableCanvas_Hud();
  story::show(buyPanel, true);
  co_await Wait(3.0);
  story::show(buyPanel, false);
  EnableCanvas_Hud();
  if (isCloth) {
    // The car: the level is won, whatever the guidance list holds.
    SuccessLevel();
    isCloth = false;
    destroy(world(), buyCar_p);
  } else {
    // The clothes: the guidance moves on, and the next purchase is the car.
    ++currentTargetIndex;
    SetArrowTarget(currentTargetIndex);
    destroy(world(), buyCloth_p);
    isCloth = true;
  }
}

void UsefulFunctions::Temp_Buy_Panel() { startRoutine(tempBuyPanel()); }

Routine UsefulFunctions::tempBuyPanel() {
  EnableBuyPanel();
  co_await Wait(2.0);
  DisableBuyPanel();
}

// --- the school -------------------------------------------------------------------------------

void UsefulFunctions::SchoolMeetCutscene() { startRoutine(teacherMeeting()); }

Routine UsefulFunctions::teacherMeeting() {
  DisableCanvas_Hud();
  story::show(player, false);
  story::show(teacherIdle, false);
  story::show(camManFollowinglvl9, false);
  story::show(camManTakingSnaplvl9, true);
  story::show(handshakeParent, true);
  setBool(teacherHandshake, kHandshake, true);
  setBool(playerhandshakelvl10, kHandshake, true);
  co_await Wait(3.0);

  story::show(ClassRoomcamera, true);
  co_await Wait(2.0);

  // The camera man keeps his picture-taking pose.
  story::show(ClassRoomcamera, false);
  story::show(handshakeParent, false);
  story::show(player, true);
  story::show(teacherIdle, true);
  story::show(check, true);
  if (GameObject* teacher = teacherIdle.get())
    if (auto* reach = teacher->getComponent<Ikscript>()) reach->ikActive = true;
  SuccessLevel();
}

}  // namespace sd
