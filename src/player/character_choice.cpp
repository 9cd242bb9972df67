#include "player/character_choice.hpp"

#include "menus/gameplay.hpp"
#include "platform/actionkit/orbit_camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "scripting/dogsactive.hpp"
#include "scripting/useful_functions.hpp"

namespace sd {

// The choice is made when the scene wakes, so that everything that looks for the player by its
// tag when it starts finds the chosen character.
void CharacterChoice::awake() {
  const int choice = gameplay::count(world());
  for (size_t i = 0; i < characters.size(); ++i)
    if (GameObject* c = characters[i].get(); c && static_cast<int>(i) != choice) c->setActive(false);
  GameObject* c = choice >= 0 && static_cast<size_t>(choice) < characters.size()
                      ? characters[static_cast<size_t>(choice)].get()
                      : nullptr;
  if (!c) {
    log::error("CharacterChoice on '{}': no character {} among {}", gameObject().path(), choice,
               characters.size());
    return;
  }
  chosen_ = c;
  c->setActive(true);
  if (OrbitCamera* cam = followCamera.get()) {
    cam->target = c;
    cam->snap();
  }
  if (VirtualJoystick* stick = joystick.get()) stick->xAxisTransform = stick->yAxisTransform = c;
}

void CharacterChoice::start() {
  GameObject* c = chosen_.get();
  if (!c) return;
  if (auto* roots = world().findObjectOfType<dogsactive>()) roots->germanshepherds = c;
  // The director switches, hides and places the character that walks.
  if (UsefulFunctions* director = UsefulFunctions::Instance(world())) director->player = c;
}

void CharacterChoice::describe(Describer<CharacterChoice>& d) {
  SD_FIELD(d, characters);
  SD_FIELD(d, followCamera);
  SD_FIELD(d, joystick);
}
SD_REGISTER_COMPONENT(CharacterChoice);

}  // namespace sd
