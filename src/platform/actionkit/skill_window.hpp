#pragma once
// The kit's skill window, as far as the game uses it: the skills a character can learn, each
// with the level it needs, and which of them are learned. A level-up asks it to learn every
// skill its new level allows.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

struct SkillEntry {
  static void describe(Describer<SkillEntry>& d);
  int skillId = 0;
  std::string skillName;
  int requiredLevel = 1;
  bool learned = false;
};

class SkillWindow : public Component {
 public:
  static void describe(Describer<SkillWindow>& d);

  std::vector<SkillEntry> skills;

  // Learns every skill whose required level is at most `level`.
  void LearnSkillByLevel(int level);
  // The ids of the learned skills in list order (the saved record writes them one by one).
  std::vector<int> learnedSkillIds() const;
};

}  // namespace sd
