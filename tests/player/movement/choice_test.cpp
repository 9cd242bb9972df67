// The chosen character comes to life with the cameras and the stick; the on-screen buttons are
// keys.
#include "menus/gameplay.hpp"
#include "platform/actionkit/orbit_camera.hpp"
#include "platform/actionkit/touch_button.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/ui/rect_transform.hpp"
#include "player/character_choice.hpp"
#include "player/player_world.hpp"

namespace sd::test {
namespace {

// Checks that the stored choice wakes one character and hands it to the camera and the stick, and
// that an on-screen button acts as a key on the input map. The choice test wires everything under
// an inactive root and then activates it, because the selection happens as the root comes to life.
// The button test steps a frame after each pointer call before it reads the input.
TEST(CharacterChoice, SwitchesOnTheChosenCharacterOnlyAndPointsTheCameraAndStickAtIt) {
  // There are three characters, so choice 3 is out of range: nobody wakes, both targets stay null
  // and a message is logged.
  for (int choice = 0; choice < 4; ++choice) {
    SCOPED_TRACE(choice);
    World world;
    gameplay::count(world) = choice;
    GameObject& cam = world.createObject("MainCamera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    auto& stick = world.createObject("Stick").addComponent<VirtualJoystick>();
    GameObject& root = world.createObject("Player");
    root.setActive(false);
    std::vector<GameObject*> characters;
    for (int i = 0; i < 3; ++i) {
      GameObject& c = world.createObject("Character" + std::to_string(i));
      c.transform().setParent(&root.transform());
      c.setActive(false);
      characters.push_back(&c);
    }
    auto& pick = root.addComponent<CharacterChoice>();
    for (GameObject* c : characters) pick.characters.push_back(c);
    pick.followCamera = &orbit;
    pick.joystick = &stick;
    // Capturing starts before the root is activated, or the message could be missed.
    log::Capture capture;
    root.setActive(true);
    world.step(0.02f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(characters[i]->activeInHierarchy(), i == choice) << i;
    GameObject* chosen = choice < 3 ? characters[choice] : nullptr;
    EXPECT_EQ(pick.chosen(), chosen);
    EXPECT_EQ(orbit.target.get(), chosen);
    EXPECT_EQ(stick.yAxisTransform.get(), chosen);
    EXPECT_EQ(capture.contains("no character 3"), choice == 3);
  }
}

// Only the finger id is set, which is what tells one press from another.
PointerEvent finger(int id) {
  PointerEvent e;
  e.fingerId = id;
  return e;
}

TEST(TouchButton, HoldsItsKeyWhileAFingerPressesIt) {
  PlayerWorld w;
  GameObject& b = w.world.createObject("PunchButton");
  b.addComponent<RectTransform>();
  auto& button = b.addComponent<TouchButton>();
  // PlayerWorld maps "j" to the "attack" button, so the press can be seen both there and as a
  // punch.
  button.key = "j";
  w.step();
  button.pointerDown(finger(3));
  w.step();
  EXPECT_TRUE(w.world.input().getButton("attack"));
  button.pointerUp(finger(4), true);
  w.step();
  EXPECT_TRUE(w.world.input().getButton("attack")) << "another finger's lift";
  // A cancel names no finger and still releases the key.
  button.pointerCancel();
  w.step();
  EXPECT_FALSE(w.world.input().getButton("attack"));
  w.seconds(0.2);
  EXPECT_EQ(w.hits(), 1) << "the held key punched once";
}

}  // namespace
}  // namespace sd::test
