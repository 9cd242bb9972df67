#pragma once
// The free-coin offer shared by the main menu and the selection screen: a watched rewarded
// video grants 100 coins, at most three times, and the third grant locks the offer for a day
// with a visible countdown. The whole state lives in the preferences store ("watchv",
// "watchtime", "Firstdate", "WatchYes"), so a grant or a lock made on one screen holds on the
// other and survives restarts.
#include <cstdint>
#include <functional>

#include "platform/core/handle.hpp"

namespace sd {

class AdSdkManager;
class GameObject;
class Text;
class World;

namespace free_coins {

inline constexpr int32_t kGrant = 100;
inline constexpr int32_t kGrantsPerDay = 3;

// The world's ad manager, or null.
AdSdkManager* adManager(World& world);

// A reward action: records the pending grant, made by the next frame of either screen.
void recordWatched(World& world);

// One grant: false (nothing changes) once three have been made. The third grant stores the
// lock's end, one day from now, in the date-and-time text form.
bool grant(World& world, const Handle<Text>& coinstimer);

// The lock and its countdown, every frame. `shownSeconds` remembers the span on display so the
// text is only rebuilt when it changes. An end that cannot be read ends the lock (logged).
struct Countdown {
  int64_t shownSeconds = -1;
};
void stopWatch(World& world, const Handle<Text>& coinstimer, const Handle<GameObject>& coinButton,
               Countdown& countdown);

}  // namespace free_coins
}  // namespace sd
