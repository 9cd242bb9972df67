/*
 * Holds the quest definitions a scene supplies and copies the requested one into fresh name and
 * count arrays, so counting down during play leaves the definition intact for a retry.
 */
#include "story/quests.hpp"

#include "platform/core/log.hpp"

namespace sd {

void Kill::describe(Describer<Kill>& d) {
  SD_FIELD(d, name);
  SD_FIELD(d, target);
  SD_FIELD(d, amount);
}

void AllQuests::describe(Describer<AllQuests>& d) {
  SD_FIELD(d, name);
  SD_FIELD(d, statement);
  SD_FIELD(d, kill);
  SD_FIELD(d, reach);
  SD_FIELD(d, eat);
  SD_FIELD(d, targets);
}

bool Quests::setQuest(int questId) {
  // With five definitions, index 4 loads and 5 is refused.
  if (questId < 0 || static_cast<size_t>(questId) >= allQuests.size()) {
    log::info("No further quests are added !");
    return false;
  }
  const AllQuests& q = allQuests[static_cast<size_t>(questId)];
  quest = q.statement;
  // New arrays each time: whoever holds the previous quest's counters keeps them.
  targets = SharedArray<std::string>(q.targets.size());
  // Entry i of both arrays belongs to the same target: showTargets matches a name at j and reads
  // its count from Amount[j].
  Amount = SharedArray<int32_t>(q.targets.size());
  for (size_t i = 0; i < q.targets.size(); ++i) {
    targets[i] = q.targets[i].target;
    Amount[i] = q.targets[i].amount;
  }
  return true;
}

void Quests::describe(Describer<Quests>& d) {
  SD_FIELD(d, allQuests);
  SD_FIELD(d, targets);
  SD_FIELD(d, Amount);
  SD_FIELD(d, quest);
}
SD_REGISTER_COMPONENT(Quests);

}  // namespace sd
