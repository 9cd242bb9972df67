#pragma once
// The damage carrier of every hit object, shot and skill. Its shooter arms it right after
// spawning (Setting) with its attack values, its side's tag and itself; the projectile rolls
// its damage once, and when its trigger meets a fighter of the other side it makes that
// fighter's status take the damage, shows the result in a popup, spawns its hit effect, knocks
// the fighter back when it flinches ("Flinch" with the direction from the projectile), and
// goes unless it penetrates. Contacts with anything else do nothing: it flies on.
#include <cstdint>
#include <string>

#include "platform/actionkit/spawn.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class CharacterStatus;
class CatchFireC;

class ProjectileStatus : public Component, public Recyclable {
 public:
  static void describe(Describer<ProjectileStatus>& d);

  int32_t damage = 10;     // lowest extra damage of the roll
  int32_t damageMax = 20;  // upper bound of the roll, exclusive
  int32_t playerAttack = 5;
  int32_t totalDamage = 0;
  int32_t variance = 15;  // percent; 1..100 from start on
  std::string shooterTag = "Player";
  Handle<GameObject> shooter;
  Handle<GameObject> Popup;      // damage popup template
  Handle<GameObject> hitEffect;  // template spawned at a hit
  bool flinch = false;
  bool penetrate = false;
  std::string popDamage;  // the last hit's popup text
  bool laser = false;
  int32_t AttackType = 0;  // 0 physical, otherwise magic
  int32_t element = 0;

  // Arms the projectile: the attack of its kind (`str` physical, `mag` magic) plus a roll of
  // damage..damageMax-1, spread by ±variance percent.
  void Setting(int32_t str, int32_t mag, const std::string& tag, GameObject* owner);

  void onTriggerEnter(Collider& other) override;
  void recycle(const Component& original) override;

 protected:
  void start() override;

 private:
  // The fighter's status takes the damage; false (after a log line) when the hit cannot land.
  bool strike(GameObject& target, CharacterStatus*& status);
};

}  // namespace sd
