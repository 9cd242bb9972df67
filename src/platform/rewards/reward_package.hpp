#pragma once
// The daily and timed reward package ("DailyRewardService"): it keeps the reward calendar and
// the timed slots, and the game's panels show them and pay the prizes.
//
// Daily rewards: one prize per calendar day of a cycle (seven days in the shipped settings).
// The first prize is due at once; after a claim the next day of the cycle is due from the next
// local midnight; a whole day without a claim breaks the cycle and day 1 is due again; after
// the last day the cycle starts over. Timed rewards: each slot can be claimed once, then again
// after its wait. Progress is stored in the preferences store under the keys below; the
// rewards, the wait times and the keep-open flag are settings in the content file
// "rewards.json":
//
//   {"daily": {"keepOpen": false, "rewards": [{"unit": "Coins", "reward": 100, "sprite": ""}, ...]},
//    "timed": {"slots": [{"unit": "Coins", "reward": 50, "sprite": "", "waitMinutes": 30}, ...]}}
//
// Both parts are components; they read the world's wall clock (WallClock).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/wall_clock.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"

namespace sd {

struct Reward {
  static void describe(Describer<Reward>& d);
  std::string unit;  // the label, such as a currency name
  int reward = 0;    // the amount
  std::string sprite;
};

struct TimedRewardSlot {
  static void describe(Describer<TimedRewardSlot>& d);
  Reward prize;
  double waitMinutes = 60;  // between two claims of this slot
};

namespace reward_keys {
inline constexpr std::string_view DailyLastDay = "DailyRewards.lastReward";     // int, day 1..n
inline constexpr std::string_view DailyLastClaim = "DailyRewards.lastClaimed";  // date-and-time text
inline constexpr std::string_view TimedLastClaim = "TimedRewards.lastClaimed";  // + slot index; text
}  // namespace reward_keys

class DailyRewards : public Component {
 public:
  static void describe(Describer<DailyRewards>& d);

  // Settings, read from the content file at creation.
  std::string settingsFile = "rewards.json";
  std::vector<Reward> rewards;
  bool keepOpen = false;  // the panel stays open when nothing is due
  // State, refreshed by CheckRewards.
  int availableReward = 0;  // the day due, 0 when none
  int lastReward = 0;       // the day claimed last in the current cycle, 0 before the first

  // The claimed day, fired before it is recorded as the last claimed one.
  Signal<int> onClaimPrize;
  // Once the package knows the current date (its first frame): error flag and message.
  Signal<bool, const std::string&> onInitialize;

  void CheckRewards();
  // Claims the due day; without one nothing happens (logged).
  void ClaimPrize();
  // The reward of day `day` (1-based); an empty reward outside the list (logged).
  const Reward& GetReward(int day) const;
  // Seconds until the next day is due (0 or less when one is due).
  LocalSeconds GetTimeDifference() const;
  // That span as "H:MM:SS".
  std::string GetFormattedTime() const;
  // Follows the wall clock; the panels call it every frame.
  void TickTime() { now_ = WallClock::of(world()).now(); }
  // Forgets every claim.
  void Reset();

 protected:
  void awake() override;
  void update() override;

 private:
  LocalSeconds now_ = 0;
  std::optional<LocalSeconds> lastClaim_;  // as last read from or written to the store
  bool initialised_ = false;
};

class TimedRewards : public Component {
 public:
  static void describe(Describer<TimedRewards>& d);

  std::string settingsFile = "rewards.json";
  std::vector<TimedRewardSlot> slots;

  // A slot never claimed, or whose wait has passed since its last claim.
  bool IsReady(int index) const { return TimeLeft(index) <= 0; }
  LocalSeconds TimeLeft(int index) const;
  // The slot claimed, fired once the claim is recorded.
  Signal<int> onClaimReward;

  // Records the claim; false (logged) for a slot that is not ready or does not exist.
  bool ClaimReward(int index);
  const Reward& GetReward(int index) const;
  void Reset();

 protected:
  void awake() override;

 private:
  std::vector<std::optional<LocalSeconds>> claimed_;  // per slot, as stored
};

// The package's integration hook: beside the daily and timed parts, it adds every claimed
// prize to a running sum under `rewardKey` in the preferences store.
class RewardIntegration : public Component {
 public:
  static void describe(Describer<RewardIntegration>& d);

  std::string rewardKey = "MY_REWARD_KEY";

 protected:
  void start() override;

 private:
  void add(int amount);
};

}  // namespace sd
