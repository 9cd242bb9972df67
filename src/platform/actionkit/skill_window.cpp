/*
 * Marks skills as learned by level and reports the learned ids; both work directly on the `skills`
 * list.
 */
#include "platform/actionkit/skill_window.hpp"

namespace sd {

void SkillWindow::LearnSkillByLevel(int level) {
  // Skills are only ever switched on here, so a lower level later takes nothing away, and a jump
  // of several levels learns everything in between.
  for (SkillEntry& s : skills)
    if (s.requiredLevel <= level) s.learned = true;
}

std::vector<int> SkillWindow::learnedSkillIds() const {
  std::vector<int> out;
  for (const SkillEntry& s : skills)
    if (s.learned) out.push_back(s.skillId);
  return out;
}

void SkillEntry::describe(Describer<SkillEntry>& d) {
  SD_FIELD(d, skillId);
  SD_FIELD(d, skillName);
  SD_FIELD(d, requiredLevel);
  SD_FIELD(d, learned);
}

void SkillWindow::describe(Describer<SkillWindow>& d) {
  SD_FIELD(d, skills);
  SD_OP(d, LearnSkillByLevel);
}
SD_REGISTER_COMPONENT(SkillWindow);

}  // namespace sd
