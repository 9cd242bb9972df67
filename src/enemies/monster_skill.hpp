#pragma once
// Makes an enemy brain on the same object cast skills: every `interval` seconds of game time,
// while the brain has a target and is not busy, one skill of the list (drawn at random) is
// offered to the brain, which casts it when the target is within the skill's range.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class EnemyBrain;

struct MonsterSkill {
  static void describe(Describer<MonsterSkill>& d);
  Handle<GameObject> skillPrefab;  // the skill's hit, armed like an attack
  std::string animationName;       // animator state or legacy clip played while casting
  float castTime = 0.3f;           // handed to the brain, which times casts itself
  float delay = 0.5f;
  float distance = 10;  // the target must be nearer than this, units
};

class MonsterSkillC : public Component {
 public:
  static void describe(Describer<MonsterSkillC>& d);

  std::vector<MonsterSkill> skills;
  float interval = 6;  // seconds between two offers

 protected:
  void start() override;
  void update() override;

 private:
  Handle<EnemyBrain> brain_;
  float sinceLast_ = 0;
};

}  // namespace sd
