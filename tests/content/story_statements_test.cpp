// The shipped city's quest statements against the levels they open: each statement tells the
// story its level's route plays (a statement written for another level, such as a stunt drive
// opening the pranks, fails here) and names every enemy its quest counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "scripting/useful_functions.hpp"
#include "story/quests.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

// Letters only, in lower case: "GangMember" and "gang members" both hold "gangmember".
std::string squashed(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(c));
  return out;
}

// A zone of a level's guidance and a word the statement of a level with that zone must hold.
struct Beat {
  const char* zoneTag;
  const char* word;
};
constexpr Beat kBeats[] = {
    {"sitInCar", "drive"},
    {"stageEnter", "stage"},
    {"meetWithCamMan", "camera man"},
    {"Snap", "photo"},
    {"DetectStuntVehicle", "ramp"},
    {"nearOfficeChair", "office"},
    {"nearOfficeChair", "upload"},
    {"fearGirl", "prank"},
    {"fronCam", "camera"},
    {"sayThanks", "thank"},
    {"talkWithGF", "girlfriend"},
    {"sitAndTalkRestourant", "restaurant"},
    {"mallOutside", "mall"},
    {"buyCar", "buy"},
    {"HandShakeLvl9", "teacher"},
};

class StoryStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadShippedCity(world_, 0.05f);
    quests_ = world_.findObjectOfType<Quests>();
    director_ = world_.findObjectOfType<UsefulFunctions>();
    ASSERT_NE(quests_, nullptr);
    ASSERT_NE(director_, nullptr);
  }
  World world_;
  Quests* quests_ = nullptr;
  UsefulFunctions* director_ = nullptr;
};

TEST_F(StoryStatements, EachStatementTellsItsLevelsRouteAndNamesItsEnemies) {
  ASSERT_EQ(quests_->allQuests.size(), 11u) << "ten story levels and free roam";
  ASSERT_GE(director_->arrowTargets.size(), 10u);
  for (size_t level = 0; level < 10; ++level) {
    const std::string statement = quests_->allQuests[level].statement;
    SCOPED_TRACE("level " + std::to_string(level + 1) + ": " + statement);
    const std::string text = squashed(statement);
    int beats = 0;
    for (const Handle<GameObject>& zone : director_->arrowTargets[level].targets) {
      ASSERT_TRUE(zone) << "a guidance target of the level is missing";
      for (const Beat& b : kBeats)
        if (zone->tag.name() == b.zoneTag) {
          ++beats;
          EXPECT_NE(text.find(squashed(b.word)), std::string::npos)
              << "the route's \"" << b.zoneTag << "\" zone and no \"" << b.word << "\" in the statement";
        }
    }
    EXPECT_GT(beats, 0) << "every level's route has a story beat";
    for (const Kill& k : quests_->allQuests[level].targets)
      EXPECT_NE(text.find(squashed(k.target)), std::string::npos) << "the statement never names " << k.target;
  }
}

}  // namespace
}  // namespace sd
