#pragma once
// The local date and time for the screens that count days (the free-coin lock, the reward
// calendar). A clock either reads the system's wall clock or is started at a given moment and
// then advances with the world's unscaled time, so headless runs, bots and tests are repeatable
// and can cross a day in a few frames (advance()).
//
// Moments are local civil seconds: seconds since 1970-01-01 00:00:00 of the local calendar,
// without a time zone. "Plus one day" is plus 86400, as a local clock shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/subsystem.hpp"
#include "platform/core/time.hpp"

namespace sd {

class World;

using LocalSeconds = int64_t;
inline constexpr LocalSeconds kSecondsPerDay = 86400;

struct CivilDateTime {
  int year = 1970, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
};
LocalSeconds toLocalSeconds(const CivilDateTime& c);
CivilDateTime toCivil(LocalSeconds s);
// The calendar day of a moment (days since 1970-01-01), for "same day" and "next day" tests.
inline int64_t localDay(LocalSeconds s) { return (s >= 0 ? s : s - (kSecondsPerDay - 1)) / kSecondsPerDay; }

// The platform's date-and-time text: short date, a space, long time with seconds, in the
// US English form the game writes and reads ("12/18/2024 5:07:31 PM").
std::string formatDateTime(LocalSeconds s);
// Reads that form back; nullopt for anything else (another culture's form, a damaged text).
std::optional<LocalSeconds> parseDateTime(std::string_view text);
// An ISO moment "2024-12-18T17:07:31" (the runner's --clock option); nullopt when malformed.
std::optional<LocalSeconds> parseIsoDateTime(std::string_view text);

class WallClock final : public Subsystem {
 public:
  // Reads the system clock in the local time zone.
  WallClock() = default;
  // Starts at `start` and advances with `time`'s unscaled seconds.
  WallClock(const Time& time, LocalSeconds start);

  // Whole seconds, as a clock shows them.
  LocalSeconds now() const;
  // With the fraction of the current second: a span to a whole-second moment taken from this
  // reads one second less during that second (a lock ending in a day shows 23:59:59 at once).
  double nowPrecise() const;
  bool driven() const { return time_ != nullptr; }
  // A driven clock jumps forward (or back) by `seconds`; a system clock ignores it (logged).
  void advance(LocalSeconds seconds);

  // The world's clock, or a system clock when the host added none.
  static const WallClock& of(const World& world);

 private:
  const Time* time_ = nullptr;
  LocalSeconds start_ = 0;
  double startUnscaled_ = 0;
};

}  // namespace sd
