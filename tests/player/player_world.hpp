#pragma once
// A walking, fighting player on a floor, built in code and stepped at a fixed frame time, with
// the keyboard map of the shipped game: w/s/a/d move, space jumps, left shift sprints, j and k
// are the two combo chains, 1/2/3 the skills, ctrl "Fire1".
#include <gtest/gtest.h>

#include <string>

#include "platform/actionkit/character_motor.hpp"
#include "platform/actionkit/state_machine_attack_animator.hpp"
#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/gui.hpp"
#include "player/attack_trigger.hpp"
#include "player/character_status.hpp"
#include "player/player_input_controller.hpp"
#include "player/projectile_status.hpp"
#include "support/live_copies.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 50.0f;

struct PlayerWorld {
  // `configure` runs on the player's components before they wake (scene settings).
  explicit PlayerWorld(const std::function<void(PlayerWorld&)>& configure = {})
      : physics(world.addSystem<Physics>(world)) {
    world.addSystem<AnimationSystem>(world);
    gui = &world.addSystem<Gui>();
    InputMap map;
    map.axes["Horizontal"] = {{"d"}, {"a"}};
    map.axes["Vertical"] = {{"w"}, {"s"}};
    map.buttons = {{"Jump", {"space"}}, {"jump", {"space"}},  {"Fire1", {"left ctrl"}}, {"attack", {"j"}},
                   {"Fire3", {"k"}},    {"RobotFire", {"1"}}, {"strongPunch", {"2"}},   {"wolfAtk", {"3"}}};
    world.input().setMap(std::move(map));

    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {400, 1, 400};

    templates = &world.createObject("Templates");
    templates->setActive(false);
    hit = &world.createObject("Hit");
    hit->transform().setParent(&templates->transform());
    auto& sphere = hit->addComponent<SphereCollider>();
    sphere.radius = 0.4f;
    sphere.isTrigger = true;
    hit->addComponent<ProjectileStatus>();
    point = &world.createObject("AttackPoint");
    point->transform().setParent(&templates->transform());

    player = &world.createObject("Player");
    player->setActive(false);  // comes to life with its settings
    player->transform().setPosition({0, 1.02f, 0});
    controller = &player->addComponent<CharacterController>();
    motor = &player->addComponent<CharacterMotor>();
    status = &player->addComponent<CharacterStatus>();
    anim = &player->addComponent<Animation>();
    for (const char* clip : {"Punch1", "Punch2", "Punch3", "Kick1", "Kick2", "Kick3", "Cast", "RollF",
                             "RollB", "RollL", "RollR", "Hurt"})
      anim->addClip(AnimationClip{clip, 0.6f, false});
    attack = &player->addComponent<AttackTriggerC>();
    attack->attackPointPrefab = point;
    attack->attackPrefab = hit;
    attack->attackCombo = {{"Punch1"}, {"Punch2"}, {"Punch3"}};
    attack->attackCombo1 = {{"Punch1"}, {"Punch2"}, {"Punch3"}};
    attack->whileAttack = whileAtk::WalkFree;
    input = &player->addComponent<PlayerInputControllerC>();
    input->dodgeRollSetting.canDodgeRoll = true;
    input->dodgeRollSetting.dodgeForward = {"RollF"};
    input->dodgeRollSetting.dodgeBack = {"RollB"};
    input->dodgeRollSetting.dodgeLeft = {"RollL"};
    input->dodgeRollSetting.dodgeRight = {"RollR"};
    if (configure) configure(*this);
    player->setActive(true);
    step(50);  // settle on the floor; a first tap this early would count as a double tap with time 0
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }
  void down(const std::string& key) { world.input().queue(InputEvent{InputEvent::Kind::KeyDown, key}); }
  void up(const std::string& key) { world.input().queue(InputEvent{InputEvent::Kind::KeyUp, key}); }
  void axis(const std::string& name, float value) {
    world.input().queue(InputEvent{InputEvent::Kind::Axis, name, value});
  }
  // Down for one frame, then up.
  void tap(const std::string& key) {
    down(key);
    step();
    up(key);
    step();
  }
  Vec3 position() const { return player->transform().position(); }
  int hits() const { return test::liveCopies(world, "Hit"); }

  World world;
  Physics& physics;
  Gui* gui = nullptr;
  GameObject* templates = nullptr;
  GameObject* hit = nullptr;
  GameObject* point = nullptr;
  GameObject* player = nullptr;
  CharacterController* controller = nullptr;
  CharacterMotor* motor = nullptr;
  CharacterStatus* status = nullptr;
  Animation* anim = nullptr;
  AttackTriggerC* attack = nullptr;
  PlayerInputControllerC* input = nullptr;
};

}  // namespace sd::test
