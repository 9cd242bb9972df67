// Flight: take-off lifts the player a unit with the motor off, climbing and descending move it a
// unit a second, and touching the ground lands it with a gravity of 30.
#include "platform/actionkit/character_motor.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/image.hpp"
#include "scripting/dogsactive.hpp"
#include "vehicle_fixture.hpp"
#include "vehicles/flying.hpp"

namespace sd::test {
namespace {

// A player standing on the floor with a motor and the flight component, plus the two images and
// two buttons that flight shows and hides. The level object is the flight's Questmanager, and the
// dogsactive on it holds the player.
struct FlightWorld : VehicleWorld {
  FlightWorld() {
    GameObject& level = object("LevelController");
    level.addComponent<dogsactive>();
    player = &object("Player", {0, 1, 0});
    player->addComponent<CharacterController>();
    motor = &player->addComponent<CharacterMotor>();
    flight = &player->addComponent<flying>();
    flight->Questmanager = &level;
    level.getComponent<dogsactive>()->germanshepherds = player;
    takeOff = &object("TakeOff").addComponent<Image>();
    land = &object("Land").addComponent<Image>();
    upButton = &object("Up");
    downButton = &object("Down");
    flight->btn_flyin = takeOff;
    flight->btn_flyout = land;
    flight->btn_up = upButton;
    flight->btn_down = downButton;
    // Neither 0 nor 30, so the tests can tell the gravity in flight and the one after landing from
    // the value the player began with.
    motor->movement.gravity = 12;
    step(20);  // stands on the floor
  }
  float height() const { return player->transform().position().y; }

  GameObject* player;
  CharacterMotor* motor;
  flying* flight;
  Image *takeOff, *land;
  GameObject *upButton, *downButton;
};

TEST(Flight, TakeOffLiftsOneUnitAtOnceWithTheMotorOffAndTheFlightPanelShown) {
  FlightWorld w;
  EXPECT_TRUE(w.takeOff->gameObject().activeSelf());
  EXPECT_FALSE(w.upButton->activeSelf());
  const float ground = w.height();
  w.flight->flyingin();
  // No frame has run since flyingin(), so the lift, the motor and the gravity are changed by the
  // call itself; the panel is only looked at after the frames that follow.
  EXPECT_NEAR(w.height() - ground, 1, 1e-3);
  EXPECT_FALSE(w.motor->enabled());
  EXPECT_EQ(w.motor->movement.gravity, 0);
  // Half a second without climbing or descending: any gravity left over would show as lost height.
  w.step(25);
  EXPECT_TRUE(w.flight->flying_status) << "the lift clears the ground, so the flight goes on";
  EXPECT_NEAR(w.height() - ground, 1, 1e-3) << "hovers: no gravity";
  EXPECT_TRUE(w.upButton->activeSelf());
  EXPECT_TRUE(w.land->gameObject().activeSelf());
  EXPECT_FALSE(w.takeOff->gameObject().activeSelf());
}

TEST(Flight, ClimbingAndDescendingExcludeEachOtherAndTheGroundLandsThePlayer) {
  FlightWorld w;
  const float ground = w.height();
  w.flight->flyingin();
  w.flight->ups();
  w.seconds(1);
  // One unit from the take-off and one from a second of climbing.
  EXPECT_NEAR(w.height() - ground, 2, 0.05f) << "one unit a second upwards";
  // The calls from here to the last dows() run no frames, so they change only the two flags and
  // the player is still 2 units up when the descent starts.
  w.flight->dows();
  EXPECT_FALSE(w.flight->up);
  w.flight->ups();
  EXPECT_FALSE(w.flight->down) << "climb cancels the descent";
  w.flight->dows();
  // Coming down 2 units at one unit a second takes 2 s; the remaining half second leaves time for
  // the landing.
  w.seconds(2.5);
  EXPECT_FALSE(w.flight->flying_status) << "landed on touching the ground";
  EXPECT_TRUE(w.motor->enabled());
  EXPECT_EQ(w.motor->movement.gravity, 30) << "whatever it was before the take-off";
  EXPECT_TRUE(w.takeOff->gameObject().activeSelf());
  EXPECT_FALSE(w.downButton->activeSelf());
  EXPECT_NEAR(w.height(), ground, 0.05f);
}

}  // namespace
}  // namespace sd::test
