#include "story/quests.hpp"

#include "platform/core/log.hpp"

namespace sd {

void Kill::describe(Describer<Kill>& d) {
  d.field("name", &Kill::name);
  d.field("target", &Kill::target);
  d.field("amount", &Kill::amount);
}

void AllQuests::describe(Describer<AllQuests>& d) {
  d.field("name", &AllQuests::name);
  d.field("statement", &AllQuests::statement);
  d.field("kill", &AllQuests::kill);
  d.field("reach", &AllQuests::reach);
  d.field("eat", &AllQuests::eat);
  d.field("targets", &AllQuests::targets);
}

bool Quests::setQuest(int questId) {
  if (questId < 0 || static_cast<size_t>(questId) >= allQuests.size()) {
    log::info("No further quests are added !");
    return false;
  }
  const AllQuests& q = allQuests[static_cast<size_t>(questId)];
  quest = q.statement;
  // New arrays each time: whoever holds the previous quest's counters keeps them.
  targets = SharedArray<std::string>(q.targets.size());
  Amount = SharedArray<int32_t>(q.targets.size());
  for (size_t i = 0; i < q.targets.size(); ++i) {
    targets[i] = q.targets[i].target;
    Amount[i] = q.targets[i].amount;
  }
  return true;
}

void Quests::describe(Describer<Quests>& d) {
  d.field("allQuests", &Quests::allQuests);
  d.field("targets", &Quests::targets);
  d.field("Amount", &Quests::Amount);
  d.field("quest", &Quests::quest);
}
SD_REGISTER_COMPONENT(Quests);

}  // namespace sd
