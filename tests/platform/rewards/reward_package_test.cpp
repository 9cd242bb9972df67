#include "platform/rewards/reward_package.hpp"

#include <gtest/gtest.h>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {
namespace {

const LocalSeconds kStart = toLocalSeconds({2024, 12, 18, 17, 7, 31});

struct RewardWorld {
  RewardWorld() {
    world.content().addDocument("rewards.json", Json::parse(R"({
      "daily": {"keepOpen": true, "rewards": [
        {"unit": "Coins", "reward": 100}, {"unit": "Coins", "reward": 150}, {"unit": "Coins", "reward": 0},
        {"unit": "Coins", "reward": 250}, {"unit": "Coins", "reward": 300}, {"unit": "Coins", "reward": 400},
        {"unit": "Chest", "reward": 1000}]},
      "timed": {"slots": [{"prize": {"unit": "Coins", "reward": 50}, "waitMinutes": 30},
                          {"prize": {"unit": "Gem", "reward": 0}, "waitMinutes": 120}]}})"));
    GameObject& o = world.createObject("Rewards");
    daily = &o.addComponent<DailyRewards>();
    timed = &o.addComponent<TimedRewards>();
  }
  World world;
  WallClock& clock = world.addSystem<WallClock>(world.time(), kStart);
  DailyRewards* daily;
  TimedRewards* timed;
};

TEST(DailyRewards, ReadsItsSettingsAndSaysWhenItKnowsTheDate) {
  RewardWorld w;
  EXPECT_EQ(w.daily->rewards.size(), 7u);
  EXPECT_EQ(w.daily->GetReward(7).unit, "Chest");
  EXPECT_TRUE(w.daily->keepOpen);
  EXPECT_EQ(w.timed->slots.size(), 2u);
  int initialised = 0;
  w.daily->onInitialize.connect([&](bool error, const std::string&) {
    EXPECT_FALSE(error);
    ++initialised;
  });
  w.world.step(1 / 60.0f);
  w.world.step(1 / 60.0f);
  EXPECT_EQ(initialised, 1);
}

TEST(DailyRewards, TheCalendarFollowsTheDays) {
  RewardWorld w;
  DailyRewards& d = *w.daily;
  std::vector<std::pair<int, int>> claims;  // (day claimed, last claimed day seen by the event)
  d.onClaimPrize.connect([&](int day) { claims.emplace_back(day, d.lastReward); });
  struct Step {
    LocalSeconds advance;
    int due, last;  // after CheckRewards
    bool claim;
  };
  const Step steps[] = {
      {0, 1, 0, true},                    // first start: day 1 at once
      {60, 0, 1, false},                  // claimed today
      {kSecondsPerDay, 2, 1, true},       // the next day
      {kSecondsPerDay, 3, 2, true},       // day 3
      {kSecondsPerDay, 4, 3, true},       //
      {kSecondsPerDay, 5, 4, true},       //
      {kSecondsPerDay, 6, 5, true},       //
      {kSecondsPerDay, 7, 6, true},       // the chest day
      {kSecondsPerDay, 1, 7, true},       // the cycle starts over
      {3 * kSecondsPerDay, 1, 0, false},  // days missed: back to day 1
  };
  for (const Step& s : steps) {
    w.clock.advance(s.advance);
    d.CheckRewards();
    EXPECT_EQ(d.availableReward, s.due) << "after " << s.advance;
    EXPECT_EQ(d.lastReward, s.last) << "after " << s.advance;
    if (s.claim) d.ClaimPrize();
  }
  ASSERT_EQ(claims.size(), 8u);
  EXPECT_EQ(claims[0], std::make_pair(1, 0));
  EXPECT_EQ(claims[6], std::make_pair(7, 6));
  EXPECT_EQ(claims[7], std::make_pair(1, 7));
}

TEST(DailyRewards, CountsDownToTheNextMidnightAndRefusesAClaimWithNothingDue) {
  RewardWorld w;
  DailyRewards& d = *w.daily;
  d.CheckRewards();
  d.ClaimPrize();  // at 17:07:31
  d.CheckRewards();
  d.TickTime();
  EXPECT_EQ(d.GetTimeDifference(), 6 * 3600 + 52 * 60 + 29);
  EXPECT_EQ(d.GetFormattedTime(), "6:52:29");
  log::Capture logged;
  int fired = 0;
  d.onClaimPrize.connect([&](int) { ++fired; });
  d.ClaimPrize();
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(logged.contains("no reward is due"));
  w.clock.advance(6 * 3600 + 52 * 60 + 29);
  d.TickTime();
  EXPECT_LE(d.GetTimeDifference(), 0);
}

TEST(DailyRewards, AnUnreadableStoredClaimCountsAsNeverClaimedAndResetForgets) {
  RewardWorld w;
  w.world.prefs().setInt(reward_keys::DailyLastDay, 4);
  w.world.prefs().setString(reward_keys::DailyLastClaim, "18.12.2024 17:07:31");
  log::Capture logged;
  w.daily->CheckRewards();
  EXPECT_EQ(w.daily->availableReward, 1);
  EXPECT_EQ(w.daily->lastReward, 0);
  EXPECT_TRUE(logged.contains("unreadable time"));

  w.daily->ClaimPrize();
  w.daily->Reset();
  EXPECT_FALSE(w.world.prefs().hasKey(reward_keys::DailyLastClaim));
  EXPECT_EQ(w.daily->availableReward, 1);
}

TEST(TimedRewards, ASlotWaitsAfterItsClaim) {
  RewardWorld w;
  TimedRewards& t = *w.timed;
  log::Capture logged;
  EXPECT_TRUE(t.IsReady(0));
  EXPECT_TRUE(t.ClaimReward(0));
  EXPECT_FALSE(t.IsReady(0));
  EXPECT_EQ(t.TimeLeft(0), 30 * 60);
  EXPECT_FALSE(t.ClaimReward(0));
  EXPECT_TRUE(logged.contains("slot 0 is not ready"));
  EXPECT_TRUE(t.IsReady(1));  // slots wait on their own
  w.clock.advance(30 * 60);
  EXPECT_TRUE(t.IsReady(0));
  EXPECT_FALSE(t.ClaimReward(5));
  EXPECT_EQ(t.GetReward(1).unit, "Gem");
  EXPECT_TRUE(t.ClaimReward(0));
  t.Reset();
  EXPECT_TRUE(t.IsReady(0));
}

TEST(RewardIntegration, SumsEveryClaimedPrizeUnderItsKey) {
  RewardWorld w;
  w.daily->gameObject().addComponent<RewardIntegration>();
  w.world.step(1 / 60.0f);
  w.daily->CheckRewards();
  w.daily->ClaimPrize();                  // day 1: 100
  EXPECT_TRUE(w.timed->ClaimReward(0));   // the first timed slot pays 50 coins
  EXPECT_TRUE(w.timed->ClaimReward(1));   // the second slot's prize is no coins
  EXPECT_FALSE(w.timed->ClaimReward(0));  // not ready: nothing claimed
  EXPECT_EQ(w.world.prefs().getInt("MY_REWARD_KEY"), 150);
}

TEST(RewardSettings, AMissingOrBrokenFileLeavesTheRewardsEmpty) {
  World world;
  world.content().addDocument("rewards.json", Json::parse(R"({"daily": {"rewards": 5}})"));
  log::Capture logged;
  GameObject& o = world.createObject("Rewards");
  auto& daily = o.addComponent<DailyRewards>();
  auto& timed = o.addComponent<TimedRewards>();
  EXPECT_TRUE(daily.rewards.empty());
  EXPECT_TRUE(timed.slots.empty());
  EXPECT_TRUE(logged.contains("rewards"));
  EXPECT_TRUE(logged.contains("no \"timed\" settings"));
  daily.CheckRewards();
  EXPECT_EQ(daily.availableReward, 0);
}

}  // namespace
}  // namespace sd
