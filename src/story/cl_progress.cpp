/*
 * Moves the story position past a completed level and raises the unlock limit when that position
 * exceeds it. Both public update methods run through advance and differ in the log line and the
 * returned value.
 */
#include "story/cl_progress.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "story/saved_state.hpp"

namespace sd {

int CLProgress::advance(const std::string& key, int currentLevel, bool announce) {
  Preferences& prefs = world().prefs();
  prefs.setInt(key, nextLevelIndex(currentLevel));
  const int32_t reached = prefs.getInt(key);
  // Replaying an early level must not lock later ones: if the new position is 3 and SavedQuest is
  // 5, 5 stays.
  if (prefs.getInt(keys::SavedQuest) < reached) {
    prefs.setInt(keys::SavedQuest, reached);
    if (announce) log::info("Proceed to level : {}", reached);
  }
  return reached;
}

void CLProgress::updateLevel(const std::string& key, int currentLevel) { advance(key, currentLevel, true); }

int CLProgress::getUpdatedLevel(const std::string& key, int currentLevel) {
  return advance(key, currentLevel, false);
}

void CLProgress::ResetData() { world().prefs().setInt(keys::SavedQuest, 0); }

void CLProgress::describe(Describer<CLProgress>& d) { SD_OP(d, ResetData); }
SD_REGISTER_COMPONENT(CLProgress);

}  // namespace sd
