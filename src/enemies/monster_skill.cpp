/*
 * Counts frame time towards the next offer and hands a randomly drawn skill to the EnemyBrain
 * found at start, which does the casting.
 */
#include "enemies/monster_skill.hpp"

#include "enemies/enemy_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

void MonsterSkillC::start() {
  brain_ = gameObject().getComponent<EnemyBrain>();
  if (!brain_) {
    log::error("MonsterSkillC on '{}': no enemy brain on the object to cast its skills", gameObject().path());
    setEnabled(false);
  }
}

void MonsterSkillC::update() {
  EnemyBrain* brain = brain_.get();
  if (!brain || skills.empty()) return;
  sinceLast_ += time().deltaTime;
  // The clock runs on while the brain is frozen or has no target: with interval 6, a freeze from
  // second 5 to 8 delays the offer only to second 8.
  if (sinceLast_ < interval || !brain->followTarget || brain->freeze) return;
  sinceLast_ = 0;
  const MonsterSkill& s =
      skills[static_cast<size_t>(world().random().range(0, static_cast<int>(skills.size())))];
  brain->ActivateSkill(s.skillPrefab, s.castTime, s.delay, s.animationName, s.distance);
}

void MonsterSkill::describe(Describer<MonsterSkill>& d) {
  SD_FIELD(d, skillPrefab);
  SD_FIELD(d, animationName);
  SD_FIELD(d, castTime);
  SD_FIELD(d, delay);
  SD_FIELD(d, distance);
}

void MonsterSkillC::describe(Describer<MonsterSkillC>& d) {
  SD_FIELD(d, skills);
  SD_FIELD(d, interval);
}
SD_REGISTER_COMPONENT(MonsterSkillC);

}  // namespace sd
