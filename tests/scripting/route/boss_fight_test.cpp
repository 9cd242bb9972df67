// The gangs of the real city met by input alone in the real executable: a player who closes in
// and fights (the power punch on a crowd, energy shots at a boss with nobody else at hand, held
// punches or kicks) beats the gang with clear health left and the kills count for the quest; a
// player who stands where the instruction closed (or, with no gang zone, within the gang's sight)
// is worn down and dies without hurting them. The input scripts were made by closing the loop on
// the headless game: each step ran the game so far, read where everyone stood, and added the keys
// a player would press next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/stardom_run.hpp"

namespace sd {
namespace {

using test::componentFields;
using test::dumpObject;
using test::findDumpObject;

constexpr const char* kPlayer = "Player/Character0";  // Ryan, 200 health, 90 mana

// A level's gang: the one the fight is about, with its full health, and the quest's amounts at
// the start.
struct Gang {
  int quest;          // level index
  const char* group;  // under EnemyGroups
  bool zone;          // the group has a gang zone, with its instruction to close
  const char* boss;
  int bossHealth;
  std::vector<int> targets;
};

const Gang kLevel3{2, "EnemiesLevel3", true, "Spider", 100, {3}};
const Gang kLevel4{3, "EnemiesLevel4", false, "Spider", 100, {2, 1}};  // two Thugs and a Spider
const Gang kLevel5{4, "EnemiesLevel5", true, "Hulk", 200, {1}};
const Gang kLevel9{8, "EnemiesLevel9", true, "SpiderMan", 180, {3, 1}};  // three Robbers, who come back
const Gang kLevel10{9, "EnemiesLevel10", true, "Hulk", 200, {3, 1}};     // three Bullies

struct Meeting {
  const char* name;
  const Gang* gang;
  const char* script;  // tests/fixtures/scripting/...
  int frames;
  bool fights;
  int healthLeft;  // at least, for a fighter
};

std::ostream& operator<<(std::ostream& os, const Meeting& m) { return os << m.name; }

const Meeting kMeetings[] = {
    // The Hulk falls at about frame 2190, some 9 s after the instruction closes; 89 health left.
    {"Level5HulkFought", &kLevel5, "level5_hulk_fight.jsonl", 2260, true, 60},
    // Its rocks take about 7 health a second: Ryan is gone some 26 s after entering its zone.
    {"Level5HulkStood", &kLevel5, "level5_hulk_stand.jsonl", 3600, false, 0},
    // The three Spiders come at once: all down at frame 1959, 11 s after the instruction closes,
    // with 82 health left. A Spider's death is a finisher: the run goes on past its slow motion,
    // which hides the buttons for 2 s of game time at 0.4.
    {"Level3SpidersFought", &kLevel3, "level3_spiders_fight.jsonl", 2330, true, 60},
    // Gone at frame 2181, 15 s after the close.
    {"Level3SpidersStood", &kLevel3, "level3_spiders_stand.jsonl", 2290, false, 0},
    // No gang zone: the Thugs and the Spider down at frame 1568, 8.5 s after the walk ends, 126 left.
    {"Level4SpiderFought", &kLevel4, "level4_spider_fight.jsonl", 1640, true, 100},
    // Only the nearest Thug comes, knocking the player back out of the others' sight: gone at frame
    // 2858, 30 s after the walk ends.
    {"Level4SpiderStood", &kLevel4, "level4_spider_stand.jsonl", 2960, false, 0},
    // The three Robbers, then SpiderMan, the robbers coming back out of sight: all the quest counts
    // down at frame 2813, 20 s after the close, with 98 health left.
    {"Level9SpiderManFought", &kLevel9, "level9_spiderman_fight.jsonl", 3190, true, 70},
    // The Robbers alone wear the player down: gone at frame 3427, 30 s after the close.
    {"Level9SpiderManStood", &kLevel9, "level9_spiderman_stand.jsonl", 3540, false, 0},
    // Two Bullies, the Hulk (energy shots, then kicks), the third Bully: all down at frame 2155, 18 s
    // after the close, with 57 health left.
    {"Level10HulkFought", &kLevel10, "level10_hulk_fight.jsonl", 2230, true, 40},
    // Two Bullies and the Hulk's rocks: gone at frame 2041, 16 s after the close.
    {"Level10HulkStood", &kLevel10, "level10_hulk_stand.jsonl", 2150, false, 0},
};

class BossFight : public test::StardomRunTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(BossFight, AFighterBeatsTheGangWithHealthLeftAndOneWhoStandsStillDies) {
  const Meeting& m = GetParam();
  const Gang& g = *m.gang;
  ASSERT_EQ(stardom(test::cityRunArgs(g.quest, m.frames, std::string("tests/fixtures/scripting/") + m.script,
                                      dir_ / "d.json", dir_ / "data")),
            0)
      << stderrText();
  const nlohmann::json dump = test::readJson(dir_ / "d.json");
  const std::string group = std::string("EnemyGroups/") + g.group + "/";
  if (g.zone) {
    EXPECT_FALSE(dumpObject(dump, group + "EnemyInstructionCanvas/EnemyInstruction")["active"])
        << "the instruction was closed";
  }
  const auto& quests = componentFields(dumpObject(dump, "LevelController"), "Quests");
  const auto& quest = componentFields(dumpObject(dump, "LevelController"), "QuestManager");
  const nlohmann::json* boss = findDumpObject(dump, group + g.boss);
  if (m.fights) {
    EXPECT_EQ(boss, nullptr) << g.boss << " is dead";
    EXPECT_EQ(quests["Amount"], nlohmann::json(std::vector<int>(g.targets.size(), 0)))
        << "every target of the quest is down and counted";
    const nlohmann::json* player = findDumpObject(dump, kPlayer);
    ASSERT_NE(player, nullptr) << "the player lives";
    EXPECT_GE(componentFields(*player, "CharacterStatus")["health"].get<int>(), m.healthLeft)
        << "with clear health left";
    EXPECT_FALSE(quest["death"]);
    EXPECT_TRUE(dumpObject(dump, "HudCanvas/Joystick/ActionButtonsCanvas/PunchButton")["activeInHierarchy"])
        << "a touch player has the buttons to fight with";
  } else {
    EXPECT_EQ(findDumpObject(dump, kPlayer), nullptr) << "the player is dead";
    EXPECT_TRUE(quest["death"]) << "the game is over";
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(componentFields(*boss, "CharacterStatus")["health"], g.bossHealth) << "untouched";
    EXPECT_EQ(quests["Amount"], nlohmann::json(g.targets)) << "nobody was beaten";
  }
  EXPECT_EQ(stderrText().find("error"), std::string::npos) << stderrText();
}

INSTANTIATE_TEST_SUITE_P(Gangs, BossFight, ::testing::ValuesIn(kMeetings),
                         [](const ::testing::TestParamInfo<Meeting>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sd
