// Conversations and the small sequences that scene events start: hiding the joystick, opening a
// door for a moment, picking up the luggage.
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/physics/collider.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "scripting/character_switch.hpp"
#include "scripting/ikscript.hpp"
#include "scripting/move_to.hpp"
#include "scripting/useful_functions.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {
namespace {

constexpr double kLineSeconds = 3;
constexpr double kDoorOpenSeconds = 2;

void startFollowing(const Handle<GameObject>& walker) {
  if (GameObject* o = walker.get())
    if (auto* m = o->getComponent<MoveTo>()) m->setEnabled(true);
}

}  // namespace

Animator* UsefulFunctions::currentModelAnimator() const {
  GameObject* p = player.get();
  if (!p) return nullptr;
  auto* switcher = p->getComponent<CharacterSwitch>();
  // A player that is one chosen character (the city's) has no switcher: its own model is the
  // current one.
  if (!switcher) return p->getComponentInChildren<Animator>(true);
  const int level = world().prefs().getInt(keys::Quest);
  if (level < 0 || static_cast<size_t>(level) >= activePlayerIndex.size()) return nullptr;
  GameObject* model = switcher->modelObject(activePlayerIndex[static_cast<size_t>(level)]);
  return model ? model->getComponentInChildren<Animator>(true) : nullptr;
}

void UsefulFunctions::StartConversations(const Conversations& c) { startRoutine(conversation(c)); }

Routine UsefulFunctions::conversation(Conversations con) {
  DisableCanvas_Hud();
  const int level = world().prefs().getInt(keys::Quest);
  int line = 0;
  story::show(arrow, false);
  // The player stands still while the characters talk.
  if (Animator* a = currentModelAnimator()) a->setBool("run", false);
  story::show(converationPanel, true);
  if (Image* slot = person1Image.get()) slot->sprite = con.person1Image;
  if (Image* slot = person2Image.get()) slot->sprite = con.person2Image;

  for (const std::string& text : con.convoText) {
    if (con.isTwoPerson) {
      const bool first = line % 2 == 0;
      story::show(person1Image, first);
      story::show(person2Image, !first);
    } else {
      // One speaker: the second slot keeps whatever it showed.
      story::show(person1Image, true);
    }
    if (Text* t = conversText.get()) t->text = text;
    ++line;
    co_await Wait(kLineSeconds);
  }

  // Each level's conversation ends in its own way: level 2's camera man and level 6's girlfriend
  // start walking with the player; level 5 is complete once its thanks have been said.
  if (level == 1) {
    startFollowing(handshake_cameraMan);
  } else if (level == 4 && finishLevel) {
    story::show(arrow, false);
    SuccessLevel();
  } else if (level == 5) {
    startFollowing(gfFollowing);
  }
  story::show(converationPanel, false);
  story::show(arrow, true);
  story::show(joystic, true);
  EnableCanvas_Hud();
}

Routine UsefulFunctions::DisableJoyStick() {
  co_await Wait(0.3);
  if (GameObject* j = joystic.get()) {
    // The joystick on the group object itself: its first child's stick lets go of its finger
    // when the group is switched off.
    if (auto* stick = j->getComponent<VirtualJoystick>()) stick->touchId = -1;
    j->setActive(false);
  }
}

namespace {

// The door's object: its box collider off (or on again) and its animator's "RightDoor" bool.
void setDoorOpen(const Handle<Collider>& door, bool open) {
  Collider* c = door.get();
  if (!c) return;
  GameObject& o = c->gameObject();
  if (open) {
    if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* a = o.getComponent<Animator>()) a->setBool("RightDoor", true);
  } else {
    if (auto* a = o.getComponent<Animator>()) a->setBool("RightDoor", false);
    if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(true);
  }
}

}  // namespace

Routine UsefulFunctions::OpenDoor(Handle<Collider> door) {
  setDoorOpen(door, true);
  co_await Wait(kDoorOpenSeconds);
  setDoorOpen(door, false);
}

Routine UsefulFunctions::OpenKitchenDoor(Handle<Collider> door) { co_await OpenDoor(door); }

Routine UsefulFunctions::PickLagguage(std::string) {
  if (Animator* a = currentModelAnimator()) a->play("pickAndStand");
  if (GameObject* p = player.get())
    if (auto* reach = p->getComponentInChildren<Ikscript>()) reach->ikActive = true;
  co_await Wait(1.0);
}

}  // namespace sd
