#pragma once
// The quest definitions of the city scene, entered by the scene's author: per quest index
// (0-9 story, 10 free roam) a statement and a list of targets with amounts.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "story/shared_array.hpp"

namespace sd {

// One target of a quest: how many objects of an exact name count for it.
struct Kill {
  std::string name = "Target Info";  // label in the scene data only
  std::string target;                // compared with the exact object name
  int32_t amount = 0;
  static void describe(Describer<Kill>& d);
};

struct AllQuests {
  std::string name = "Quest";  // label in the scene data only
  std::string statement;
  // Descriptive marks: no counting operation tests them.
  bool kill = false;
  bool reach = false;
  bool eat = false;
  std::vector<Kill> targets = std::vector<Kill>(5);
  static void describe(Describer<AllQuests>& d);
};

class Quests : public Component {
 public:
  std::vector<AllQuests> allQuests = std::vector<AllQuests>(5);
  // The quest last loaded by setQuest.
  SharedArray<std::string> targets;
  SharedArray<int32_t> Amount;
  std::string quest;

  // Loads quest `questId` into targets, Amount and quest; false (and the previous values
  // kept) when there is no definition at that index.
  bool setQuest(int questId);
  const SharedArray<std::string>& getQuestTarget() const { return targets; }
  const SharedArray<int32_t>& getQuestTargetAmount() const { return Amount; }
  const std::string& getStatement() const { return quest; }

  static void describe(Describer<Quests>& d);
};

}  // namespace sd
