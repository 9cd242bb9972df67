/*
 * Converts between calendar fields, two text forms and local seconds, and supplies the current
 * moment on that same scale. Both parsers collect fields with number() and pass them through
 * valid() before toLocalSeconds(), which does no checking itself; formatDateTime() goes the other
 * way through toCivil(). A WallClock holding a Time adds elapsed unscaled seconds to its start,
 * while one without it converts the system's local time on each call.
 */
#include "platform/clock/wall_clock.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the end, where it shifts no other month.
  y -= m <= 2;
  // Subtracting 399 first turns truncating division into rounding down, which keeps yoe in 0 to
  // 399 for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2024-12-18 has era 5, yoe 24 and doy 292, so doe is 9058 and the result is 730485 + 9058 -
  // 719468 = 20075.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, so the last day of a leap year stays in its
  // year: doe 9058 gives (9058 - 6) / 365 = 24.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

bool valid(const CivilDateTime& c) {
  // The month is checked before the day because daysInMonth() indexes its table with it.
  return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
         c.day <= daysInMonth(c.year, c.month) && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 &&
         c.minute <= 59 && c.second >= 0 && c.second <= 59;
}

// Reads a decimal number of 1 to maxDigits digits at `at`, then expects `sep` (none when 0).
bool number(std::string_view s, size_t& at, int maxDigits, char sep, int& out) {
  const size_t begin = at;
  while (at < s.size() && at - begin < static_cast<size_t>(maxDigits) && s[at] >= '0' && s[at] <= '9') ++at;
  if (at == begin) return false;
  std::from_chars(s.data() + begin, s.data() + at, out);
  if (sep == 0) return true;
  if (at >= s.size() || s[at] != sep) return false;
  ++at;
  return true;
}

}  // namespace

LocalSeconds toLocalSeconds(const CivilDateTime& c) {
  return daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) *
             kSecondsPerDay +
         c.hour * 3600 + c.minute * 60 + c.second;
}

CivilDateTime toCivil(LocalSeconds s) {
  const int64_t day = localDay(s);
  // localDay() rounds down, so the rest is 0 to 86399 even before 1970: -1 is day -1 with rest
  // 86399, or 1969-12-31 23:59:59.
  const int64_t rest = s - day * kSecondsPerDay;
  CivilDateTime c;
  civilFromDays(day, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.second = static_cast<int>(rest % 60);
  return c;
}

std::string formatDateTime(LocalSeconds s) {
  const CivilDateTime c = toCivil(s);
  const int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
  return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", c.month, c.day, c.year, h12, c.minute, c.second,
                     c.hour < 12 ? "AM" : "PM");
}

std::optional<LocalSeconds> parseDateTime(std::string_view s) {
  CivilDateTime c;
  size_t at = 0;
  int h12 = 0;
  if (!number(s, at, 2, '/', c.month) || !number(s, at, 2, '/', c.day) || !number(s, at, 4, ' ', c.year) ||
      !number(s, at, 2, ':', h12) || !number(s, at, 2, ':', c.minute) || !number(s, at, 2, ' ', c.second))
    return std::nullopt;
  const std::string_view half = s.substr(at);
  if ((half != "AM" && half != "PM") || h12 < 1 || h12 > 12) return std::nullopt;
  // The remainder turns 12 into 0 first: 12 AM is hour 0, 12 PM is 12 and 5 PM is 17.
  c.hour = h12 % 12 + (half == "PM" ? 12 : 0);
  if (!valid(c)) return std::nullopt;
  return toLocalSeconds(c);
}

std::optional<LocalSeconds> parseIsoDateTime(std::string_view s) {
  CivilDateTime c;
  size_t at = 0;
  if (!number(s, at, 4, '-', c.year) || !number(s, at, 2, '-', c.month) || !number(s, at, 2, 'T', c.day) ||
      !number(s, at, 2, ':', c.hour) || !number(s, at, 2, ':', c.minute) || !number(s, at, 2, 0, c.second) ||
      at != s.size() || !valid(c))
    return std::nullopt;
  return toLocalSeconds(c);
}

// Keeps a pointer to `time`, which must outlive the clock.
WallClock::WallClock(const Time& time, LocalSeconds start)
    : time_(&time), start_(start), startUnscaled_(time.unscaledTime) {}

LocalSeconds WallClock::now() const { return static_cast<LocalSeconds>(std::floor(nowPrecise())); }

double WallClock::nowPrecise() const {
  if (time_) return static_cast<double>(start_) + (time_->unscaledTime - startUnscaled_);
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const std::time_t t = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  const double fraction = std::chrono::duration<double>(since).count() - static_cast<double>(t);
  std::tm local{};
  localtime_r(&t, &local);
  // A leap second reported as 60 counts as 59, which keeps it within the same minute.
  const LocalSeconds whole =
      toLocalSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec});
  return static_cast<double>(whole) + fraction;
}

void WallClock::advance(LocalSeconds seconds) {
  if (!time_) {
    log::warn("the wall clock follows the system clock; advance({}) is ignored", seconds);
    return;
  }
  // Moves the start rather than the world's time, so nothing else timed by the world jumps.
  start_ += seconds;
}

const WallClock& WallClock::of(const World& world) {
  static const WallClock system;  // stateless: it only reads the system clock
  const WallClock* c = world.system<WallClock>();
  return c ? *c : system;
}

}  // namespace sd
