// Level 5's Hulk, the real city's boss, met by input alone in the real executable: a player who
// walks into it and punches (power punches while the mana lasts) beats it with clear health left,
// and the kill counts for the quest; a player who stands where the instruction closed is worn
// down by its rocks and dies without hurting it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

using test::componentFields;
using test::dumpObject;
using test::findDumpObject;

constexpr const char* kHulk = "EnemyGroups/EnemiesLevel5/Hulk";
constexpr const char* kPlayer = "Player/Character0";  // Ryan, 200 health, 90 mana

struct Meeting {
  const char* script;  // tests/fixtures/scripting/...
  int frames;
  bool fights;
  const char* what;
};

class BossFight : public test::StardomRunTest {};

TEST_F(BossFight, APlayerWhoFightsTheHulkBeatsItAndOneWhoStandsStillDies) {
  const Meeting meetings[] = {
      // The Hulk falls at about frame 2190, some 9 s after the instruction closes.
      {"level5_hulk_fight.jsonl", 2260, true, "closes in and punches"},
      // Its rocks take about 7 health a second: Ryan is gone some 26 s after entering its zone.
      {"level5_hulk_stand.jsonl", 3600, false, "stands still"},
  };
  for (const Meeting& m : meetings) {
    SCOPED_TRACE(m.what);
    ASSERT_EQ(stardom(test::cityRunArgs(4, m.frames, std::string("tests/fixtures/scripting/") + m.script,
                                        dir_ / "d.json", dir_ / "data")),
              0)
        << stderrText();
    const nlohmann::json dump = test::readJson(dir_ / "d.json");
    EXPECT_FALSE(
        dumpObject(dump, "EnemyGroups/EnemiesLevel5/EnemyInstructionCanvas/EnemyInstruction")["active"])
        << "the instruction was closed";
    const auto& quests = componentFields(dumpObject(dump, "LevelController"), "Quests");
    const auto& quest = componentFields(dumpObject(dump, "LevelController"), "QuestManager");
    if (m.fights) {
      EXPECT_EQ(findDumpObject(dump, kHulk), nullptr) << "the Hulk is dead";
      EXPECT_EQ(quests["Amount"], nlohmann::json::array({0})) << "and counted";
      const nlohmann::json* player = findDumpObject(dump, kPlayer);
      ASSERT_NE(player, nullptr) << "the player lives";
      EXPECT_GE(componentFields(*player, "CharacterStatus")["health"].get<int>(), 60)
          << "with clear health left";
      EXPECT_FALSE(quest["death"]);
      EXPECT_TRUE(dumpObject(dump, "HudCanvas/ActionButtonsCanvas/PunchButton")["activeInHierarchy"])
          << "the zone's intro over, a touch player has the buttons to fight with";
    } else {
      EXPECT_EQ(findDumpObject(dump, kPlayer), nullptr) << "the player is dead";
      EXPECT_TRUE(quest["death"]) << "the game is over";
      const nlohmann::json* hulk = findDumpObject(dump, kHulk);
      ASSERT_NE(hulk, nullptr);
      EXPECT_EQ(componentFields(*hulk, "CharacterStatus")["health"], 200) << "untouched";
      EXPECT_EQ(quests["Amount"], nlohmann::json::array({1}));
    }
    EXPECT_EQ(stderrText().find("error"), std::string::npos) << stderrText();
  }
}

}  // namespace
}  // namespace sd
