/*
 * Level and coin arithmetic that stays in range instead of overflowing, and the read-add-write of
 * the saved balance.
 */
#include "story/saved_state.hpp"

#include <algorithm>
#include <limits>

#include "platform/prefs/preferences.hpp"

namespace sd {

int32_t addCoins(int32_t balance, int32_t amount) {
  // Widened before adding: 2147483600 + 300 fits in 64 bits and is then held at 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

int32_t nextLevelIndex(int32_t level) {
  // Level 10 gives 11, clamped back to 10; -5 gives -4, raised to 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{level} + 1, 0, kFreeRoamLevel));
}

int32_t addCoinsToSavedBalance(Preferences& prefs, int32_t amount) {
  const int32_t balance = addCoins(prefs.getInt(keys::TotalScore), amount);
  prefs.setInt(keys::TotalScore, balance);
  return balance;
}

}  // namespace sd
