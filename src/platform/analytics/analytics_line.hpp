#pragma once
// One analytics event and its line in the analytics log (JSON Lines):
//
//   {"frame": 812, "time": 13.533, "name": "Story_Mode_Level", "param": "Start", "value": 3}
//   {"frame": 900, "time": 15.000, "name": "playmainmenu"}
//
// "time" is unscaled seconds since the world started, so events sent while the game is paused
// still order by when they happened. "param" and "value" are absent for an event without a
// parameter; "value" is a number or a text, as the caller gave it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sd {

using AnalyticsValue = std::variant<std::monostate, int, std::string>;

struct AnalyticsEvent {
  uint64_t frame = 0;
  double time = 0;
  std::string name;
  std::string param;  // empty for an event without a parameter
  AnalyticsValue value;
  bool operator==(const AnalyticsEvent&) const = default;
};

// Appends the event's line, newline included.
void appendAnalyticsLine(std::string& out, const AnalyticsEvent& event);

// The events of an analytics log, oldest first. A line that is not an event is skipped after
// one log line naming the file and the line number; a missing file gives no events and one line.
std::vector<AnalyticsEvent> readAnalyticsLog(const std::filesystem::path& file);

}  // namespace sd
