#pragma once
// A small city scene built in code around the scene director: the walking player and the main
// vehicle (both with PlayerCollider), their cameras, the HUD with its joystick, the car
// controls canvas, the two guidance arrows, a run of guidance targets, and a quest controller
// that is held still (disabled), so only the director acts on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/car/car_camera.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/car/car_controls.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/virtual_joystick.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scripting/player_collider.hpp"
#include "scripting/scripting_run.hpp"
#include "scripting/useful_functions.hpp"
#include "story/guidance.hpp"
#include "story/quest_manager.hpp"
#include "support/saloon.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 60.0f;

struct DirectorScene {
  // `targets` guidance targets for the level `quest`, spaced 20 m apart along +X; `arrows`
  // puts the two tagged arrows in the scene.
  explicit DirectorScene(int quest = 0, int targets = 3, bool arrows = true) {
    world.addSystem<RenderSettings>();
    world.prefs().setInt("Quest", quest);
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    GameObject& controller = world.createObject("LevelController");
    quest_ = &controller.addComponent<QuestManager>();
    quest_->setEnabled(false);  // held still: the director only raises its flag

    player = &world.createObject("Player");
    player->tag = "Player";
    player->transform().setPosition({0, 1, 0});
    player->transform().setRotation(Quat::euler(0, 30, 0));
    player->addComponent<SphereCollider>().radius = 0.4f;
    walking = &player->addComponent<PlayerCollider>();
    playerCamera = &world.createObject("PlayerCamera");

    vehicleParent = &world.createObject("PlayerVehicleParent");
    vehicleParent->setActive(false);
    vehicle = &world.createObject("PlayerVehicle");
    vehicle->tag = "PlayerVehicle";
    vehicle->transform().setPosition({0, 0, -30});
    car = &makeSaloon(*vehicle);
    body = vehicle->getComponent<Rigidbody>();
    inCar = &vehicle->addComponent<PlayerCollider>();
    exitPoint = &world.createObject("ExitPoint");
    exitPoint->transform().setParent(&vehicle->transform(), false);
    exitPoint->transform().setLocalPosition({-1.8f, 0.2f, 0});
    vehicleCamera = &world.createObject("VehicleCamera");
    vehicleCamera->setActive(false);
    carCamera = &vehicleCamera->addComponent<CarCamera>();
    carCamera->target = vehicle;

    hud = &world.createObject("HudCanvas").addComponent<Canvas>();
    joystick = &world.createObject("Joystick");
    joystick->transform().setParent(&hud->transform(), false);
    RectTransform::of(*joystick);
    GameObject& stickObject = world.createObject("MoveStick");
    stickObject.transform().setParent(&joystick->transform(), false);
    stick = &stickObject.addComponent<VirtualJoystick>();
    walkControls = &world.createObject("WalkControls");
    carControls = &world.createObject("CarControlsCanvas").addComponent<Canvas>();
    carControls->setEnabled(false);

    if (arrows) {
      arrowWalk = &arrowObject("Arrow", "arrow", true);
      arrowDrive = &arrowObject("ArrowCar", "arrowCar", false);
    }
    for (int i = 0; i < targets; ++i) {
      GameObject& t = world.createObject("Target" + std::to_string(i));
      t.transform().setPosition({20.0f * static_cast<float>(i + 1), 0, 0});
      t.setActive(false);
      targetObjects.push_back(&t);
    }
    vehicleStart = &world.createObject("VehicleStart");
    vehicleStart->transform().setPosition({5, 0, -40});

    director = &controller.addComponent<UsefulFunctions>();
    director->vehicleCamera = vehicleCamera;
    director->joystickk = walkControls;
    director->PlayerVehicleParent = vehicleParent;
    director->PlayerCamera = playerCamera;
    director->player = player;
    director->playerpos = exitPoint;
    director->canvas_hud = hud;
    director->joystic = joystick;
    director->carControlsCanvas = carControls;
    director->mainVehicle = vehicle;
    for (int level = 0; level < 11; ++level) {
      ArrowTargets a;
      if (level == quest)
        for (GameObject* t : targetObjects) a.targets.emplace_back(t);
      director->arrowTargets.push_back(a);
      director->vehiclePosition.emplace_back(vehicleStart);
    }
    CarController::setCurrent(world, car);
  }

  GameObject& box(std::string name, Vec3 at, Vec3 size, bool trigger = false) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  // A trigger zone with `tag` (its name is the tag unless given), 4 m wide, at `at`.
  GameObject& zone(const std::string& tag, Vec3 at, std::string name = "") {
    GameObject& z = box(name.empty() ? tag : name, at, {4, 4, 4}, true);
    z.tag = tag;
    return z;
  }
  GameObject& arrowObject(const char* name, const char* tag, bool modelShown) {
    GameObject& a = world.createObject(name);
    a.tag = tag;
    a.addComponent<arrow>();
    GameObject& model = world.createObject("Model");
    model.transform().setParent(&a.transform(), false);
    model.setActive(modelShown);
    return a;
  }
  GameObject* model(GameObject* arrowObject) const {
    return arrowObject ? &arrowObject->transform().child(0)->gameObject() : nullptr;
  }
  arrow& pointer(GameObject* arrowObject) const { return *arrowObject->getComponent<arrow>(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  void seconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
  // Puts `who` at `at` (a teleport the zones see at the next fixed step).
  void moveTo(GameObject& who, Vec3 at) {
    who.transform().setPosition(at);
    step();
  }
  bool driving() const { return UsefulFunctions::car(const_cast<World&>(world)); }
  bool flagRaised() const { return quest_->isSuccess; }

  log::Capture logs;  // the held quest controller's complaints, and the zones' log lines
  World world;
  Physics& physics = world.addSystem<Physics>(world);
  QuestManager* quest_ = nullptr;
  GameObject *player, *playerCamera, *vehicleParent, *vehicle, *exitPoint, *vehicleCamera, *joystick,
      *walkControls, *vehicleStart;
  GameObject* arrowWalk = nullptr;
  GameObject* arrowDrive = nullptr;
  PlayerCollider *walking, *inCar;
  Rigidbody* body;
  CarController* car;
  CarCamera* carCamera;
  Canvas *hud, *carControls;
  VirtualJoystick* stick;
  std::vector<GameObject*> targetObjects;
  UsefulFunctions* director;
};

}  // namespace sd::test
