#pragma once
// Unlocks levels as the story advances: the story position moves to the level after the
// one completed, and the highest unlocked index ("SavedQuest") only ever grows with it.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

class CLProgress : public Component {
 public:
  // `key` = currentLevel + 1; "SavedQuest" is raised to that value when it is smaller.
  void updateLevel(const std::string& key, int currentLevel);
  // As updateLevel without the log line; returns the stored value of `key`.
  int getUpdatedLevel(const std::string& key, int currentLevel);
  // Locks every level but the first again.
  void ResetData();

  static void describe(Describer<CLProgress>& d);

 private:
  int advance(const std::string& key, int currentLevel, bool announce);
};

}  // namespace sd
