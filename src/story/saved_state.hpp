#pragma once
// Every key of the saved game state, spelled exactly as the store holds them, and the coin
// arithmetic that writes the balance. Keys are case-sensitive; an absent key reads 0 or "".
#include <cstdint>
#include <string_view>

namespace sd {

class Preferences;

namespace keys {
// Story position: the level played or to be played next, 0-9 story, 10 free roam.
inline constexpr std::string_view Quest = "Quest";
// Highest level index unlocked on the level-select screen; play only raises it.
inline constexpr std::string_view SavedQuest = "SavedQuest";
// The coin balance.
inline constexpr std::string_view TotalScore = "TotalScore";
// 1 while the tutorial pages are still to be shown at the next level start.
inline constexpr std::string_view Tutorial = "Tutorial";
// 1 forces the free-roam level; nothing in the game writes it.
inline constexpr std::string_view FreeMode = "FreeMode";
// Deleted by the main-menu reset; nothing else touches it.
inline constexpr std::string_view FreeModeLock = "FreeModeLock";
// 1 once the privacy consent was accepted.
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";
// Text: the scene the loading screen brings in ("MainScene" after a restart).
inline constexpr std::string_view Scene = "Scene";
// Free-coin grants in the current period, 0 to 3.
inline constexpr std::string_view watchv = "watchv";
// 1 while the free-coin lock is on.
inline constexpr std::string_view watchtime = "watchtime";
// Text: end of the free-coin lock as a local date and time, "" when none is pending.
inline constexpr std::string_view Firstdate = "Firstdate";
// 1 while a watched free-coin video's grant is still to be made.
inline constexpr std::string_view WatchYes = "WatchYes";
// Ownership of the second and third selectable characters.
inline constexpr std::string_view car1 = "car1";
inline constexpr std::string_view car2 = "car2";
// Level number of the leftover level manager; never written.
inline constexpr std::string_view level = "level";
// Running sum of the reward package's prizes; never read.
inline constexpr std::string_view MY_REWARD_KEY = "MY_REWARD_KEY";
}  // namespace keys

// Level indices: 0 to 9 the story, 10 free roam, the last one.
inline constexpr int32_t kFreeRoamLevel = 10;

// The level after `level`, held within 0 to 10: completing free roam (by the skip offer) or a
// level past the end keeps the story position on free roam instead of a level that does not
// exist. Computed without overflow for any stored value.
int32_t nextLevelIndex(int32_t level);

// The level number shown and sent to analytics: the index + 1, exact for every int32 index.
inline int64_t levelNumber(int32_t level) { return int64_t{level} + 1; }

// Coins earned in a finished level, and again for the watched double-reward video.
inline constexpr int32_t kLevelReward = 300;

// balance + amount, held at the int32 limits instead of wrapping: a balance near the top
// must not turn negative when a reward is paid.
int32_t addCoins(int32_t balance, int32_t amount);

// Reads "TotalScore", adds `amount` (saturating), writes it back and returns the new balance.
int32_t addCoinsToSavedBalance(Preferences& prefs, int32_t amount);

}  // namespace sd
