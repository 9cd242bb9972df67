/*
 * Tracks daily and timed prize claims against the wall clock and keeps the progress in the
 * preferences store. Both parts read their settings on awake. DailyRewards works out the due day
 * in CheckRewards, and ClaimPrize relies on that result; TimedRewards holds a claim time per slot
 * and compares it with the clock on demand. Both announce a claim by signal, and RewardIntegration
 * answers by looking up the prize and adding its amount to a stored sum.
 */
#include "platform/rewards/reward_package.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {
namespace {

// The getters return references, so the empty reward must outlive the call.
const Reward kNoReward;

// The part `member` ("daily", "timed") of the settings file, or null (logged) when absent.
const Json* settingsPart(World& world, const std::string& file, const char* member) {
  if (file.empty()) return nullptr;  // settings given by the scene
  const Json* doc = world.content().document(file);
  if (!doc) return nullptr;
  if (!doc->is_object() || !doc->contains(member) || !(*doc)[member].is_object()) {
    log::error("{}: no \"{}\" settings; the {} rewards are empty", file, member, member);
    return nullptr;
  }
  return &(*doc)[member];
}

// An absent key leaves the value set by the scene or the default. The reported flag is cleared per
// setting, so the general message appears only when the codec gave none of its own.
template <class T>
void readSetting(const Json& part, const char* key, T& out, ReadContext& ctx) {
  if (!part.contains(key)) return;
  ctx.field = key;
  ctx.reported = false;
  if (!Codec<T>::read(part[key], out, ctx) && !ctx.reported) ctx.fail(key, "value does not fit the setting");
}

// A stored claim time; nullopt when none is stored or the text cannot be read (logged).
std::optional<LocalSeconds> storedMoment(const Preferences& prefs, std::string_view key) {
  const std::string& text = prefs.getString(key);
  if (text.empty()) return std::nullopt;
  auto moment = parseDateTime(text);
  if (!moment)
    log::warn("reward progress '{}' holds an unreadable time '{}'; it counts as never claimed", key, text);
  return moment;
}

}  // namespace

void Reward::describe(Describer<Reward>& d) {
  SD_FIELD(d, unit);
  SD_FIELD(d, reward);
  SD_FIELD(d, sprite);
}

void TimedRewardSlot::describe(Describer<TimedRewardSlot>& d) {
  SD_FIELD(d, prize);
  SD_FIELD(d, waitMinutes);
}

// ---------------------------------------------------------------------------------------------
// Daily rewards.

void DailyRewards::describe(Describer<DailyRewards>& d) {
  SD_FIELD(d, settingsFile);
  SD_FIELD(d, rewards);
  SD_FIELD(d, keepOpen);
  SD_FIELD(d, availableReward);
  SD_FIELD(d, lastReward);
  SD_OP(d, ClaimPrize);
  SD_OP(d, Reset);
}
SD_REGISTER_COMPONENT(DailyRewards);

void DailyRewards::awake() {
  if (const Json* part = settingsPart(world(), settingsFile, "daily")) {
    ReadContext ctx(settingsFile);
    ctx.where = "daily settings";
    readSetting(*part, "rewards", rewards, ctx);
    readSetting(*part, "keepOpen", keepOpen, ctx);
  }
  TickTime();
}

void DailyRewards::update() {
  if (initialised_) return;
  // The first frame: every panel has started and listens.
  initialised_ = true;
  TickTime();
  // The due day is not worked out here; availableReward keeps its value until CheckRewards runs.
  onInitialize(false, std::string());
}

void DailyRewards::CheckRewards() {
  TickTime();
  Preferences& prefs = world().prefs();
  lastReward = prefs.getInt(reward_keys::DailyLastDay);
  lastClaim_ = storedMoment(prefs, reward_keys::DailyLastClaim);
  const auto& claimed = lastClaim_;
  const int cycle = static_cast<int>(rewards.size());
  if (cycle == 0) {
    availableReward = 0;
    return;
  }
  // A stored day can lie outside the cycle when the settings change: day 7 with a list cut to 5
  // starts again at day 1.
  if (!claimed || lastReward < 1 || lastReward > cycle) {
    lastReward = 0;
    availableReward = 1;
    return;
  }
  // Counts calendar days, not spans of 24 hours: a claim at 23:50 checked at 00:10 is one day old.
  const int64_t days = localDay(now_) - localDay(*claimed);
  if (days <= 0) {
    availableReward = 0;  // claimed today (or the clock was set back)
  } else if (days == 1) {
    // In a cycle of 7, day 3 leads to 3 % 7 + 1 = 4 and day 7 to 7 % 7 + 1 = 1.
    availableReward = lastReward % cycle + 1;
  } else {
    // A day was missed: the cycle starts over.
    lastReward = 0;
    // The claim time stays in the store; the stored 0 sends the next check into the day 1 branch
    // above.
    prefs.setInt(reward_keys::DailyLastDay, 0);
    availableReward = 1;
  }
}

void DailyRewards::ClaimPrize() {
  if (availableReward <= 0) {
    log::info("DailyRewards on '{}': no reward is due", gameObject().path());
    return;
  }
  const int day = availableReward;
  // Listeners run before anything is stored, so they still see the previous lastReward. The day is
  // held in a local, so a listener that changes availableReward does not alter what is recorded.
  onClaimPrize(day);
  Preferences& prefs = world().prefs();
  lastReward = day;
  prefs.setInt(reward_keys::DailyLastDay, day);
  // Read afresh, because now_ is only as recent as the last TickTime.
  lastClaim_ = WallClock::of(world()).now();
  prefs.setString(reward_keys::DailyLastClaim, formatDateTime(*lastClaim_));
  availableReward = 0;
}

const Reward& DailyRewards::GetReward(int day) const {
  if (day < 1 || static_cast<size_t>(day) > rewards.size()) {
    log::error("DailyRewards on '{}': there is no day {} (the cycle has {})", gameObject().path(), day,
               rewards.size());
    return kNoReward;
  }
  return rewards[static_cast<size_t>(day - 1)];
}

// Measures up to the midnight that ends the day of the claim: claimed at 22:00, with now_ at 22:30
// that day, 5400 seconds are left, which GetFormattedTime shows as "1:30:00".
LocalSeconds DailyRewards::GetTimeDifference() const {
  if (!lastClaim_ || availableReward > 0) return 0;
  return (localDay(*lastClaim_) + 1) * kSecondsPerDay - now_;
}

std::string DailyRewards::GetFormattedTime() const {
  const LocalSeconds left = std::max<LocalSeconds>(0, GetTimeDifference());
  return fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

void DailyRewards::Reset() {
  Preferences& prefs = world().prefs();
  prefs.deleteKey(reward_keys::DailyLastDay);
  prefs.deleteKey(reward_keys::DailyLastClaim);
  // Reloading from the store brings the fields and lastClaim_ back in step with the deleted keys.
  CheckRewards();
}

// ---------------------------------------------------------------------------------------------
// Timed rewards.

void TimedRewards::describe(Describer<TimedRewards>& d) {
  SD_FIELD(d, settingsFile);
  SD_FIELD(d, slots);
  SD_OP(d, Reset);
}
SD_REGISTER_COMPONENT(TimedRewards);

namespace {
// Slot 2 is stored under "TimedRewards.lastClaimed2". Progress follows the position, so reordering
// the slots in the settings attaches old claims to other prizes.
std::string timedKey(int index) { return fmt::format("{}{}", reward_keys::TimedLastClaim, index); }
}  // namespace

void TimedRewards::awake() {
  if (const Json* part = settingsPart(world(), settingsFile, "timed")) {
    ReadContext ctx(settingsFile);
    ctx.where = "timed settings";
    readSetting(*part, "slots", slots, ctx);
  }
  // Must follow the reading of the settings, since it makes one entry per slot.
  claimed_.clear();
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    claimed_.push_back(storedMoment(world().prefs(), timedKey(i)));
}

LocalSeconds TimedRewards::TimeLeft(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) return 0;
  if (static_cast<size_t>(index) >= claimed_.size()) return 0;  // slots set after creation
  const auto& claimed = claimed_[static_cast<size_t>(index)];
  if (!claimed) return 0;
  // With a wait of 30 minutes, a claim at second 1000 and the clock at 2500, the result is 1000 +
  // 1800 - 2500 = 300. It turns negative once the wait is over.
  const auto wait = static_cast<LocalSeconds>(slots[static_cast<size_t>(index)].waitMinutes * 60);
  return *claimed + wait - WallClock::of(world()).now();
}

bool TimedRewards::ClaimReward(int index) {
  // The range check has to come first: TimeLeft gives 0 for an index outside the list, so IsReady
  // would be true.
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
    log::error("TimedRewards on '{}': there is no slot {}", gameObject().path(), index);
    return false;
  }
  if (!IsReady(index)) {
    log::info("TimedRewards on '{}': slot {} is not ready", gameObject().path(), index);
    return false;
  }
  const LocalSeconds now = WallClock::of(world()).now();
  if (claimed_.size() < slots.size()) claimed_.resize(slots.size());
  claimed_[static_cast<size_t>(index)] = now;
  world().prefs().setString(timedKey(index), formatDateTime(now));
  onClaimReward(index);
  return true;
}

const Reward& TimedRewards::GetReward(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) return kNoReward;
  return slots[static_cast<size_t>(index)].prize;
}

void TimedRewards::Reset() {
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) world().prefs().deleteKey(timedKey(i));
  // TimeLeft reads this list and not the store, so deleting the keys alone would leave the slots
  // waiting.
  for (auto& c : claimed_) c.reset();
}

// ---------------------------------------------------------------------------------------------
// Integration hook.

void RewardIntegration::describe(Describer<RewardIntegration>& d) { SD_FIELD(d, rewardKey); }
SD_REGISTER_COMPONENT(RewardIntegration);

// Looks for both parts once, on its own object; a part added after start is not heard. The signals
// carry a day or slot number, so the amount is looked up at the time of the claim.
void RewardIntegration::start() {
  if (auto* daily = gameObject().getComponent<DailyRewards>())
    daily->onClaimPrize.connect(*this, [this, daily](const int& day) { add(daily->GetReward(day).reward); });
  if (auto* timed = gameObject().getComponent<TimedRewards>())
    timed->onClaimReward.connect(*this,
                                 [this, timed](const int& slot) { add(timed->GetReward(slot).reward); });
}

void RewardIntegration::add(int amount) {
  Preferences& prefs = world().prefs();
  // Held at the top instead of wrapping, like the coin balance.
  const int64_t sum = static_cast<int64_t>(prefs.getInt(rewardKey)) + amount;
  // The sum is formed in 64 bits so that it can pass the limit before clamping: 2147483000 + 1000
  // is stored as 2147483647.
  prefs.setInt(rewardKey, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

}  // namespace sd
