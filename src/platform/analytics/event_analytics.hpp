#pragma once
// The analytics service: named custom events with no parameter or one (name and value),
// kept in memory for tests and bots and, once a data folder is given, appended to
// DATA/analytics.jsonl (format in analytics_line.hpp).
//
//   if (auto* a = world.system<EventAnalytics>()) a->logEvent("Story_Mode_Level", "Start", level);
//
// Names and parameters are stored exactly as given. Lines are buffered and written once a
// frame (in the service phase), at once when the buffer passes kFlushBytes, and on
// destruction, so sending an event never waits on the disk.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_line.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/core/time.hpp"

namespace sd {

class EventAnalytics final : public Subsystem {
 public:
  static constexpr size_t kFlushBytes = 16 * 1024;
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit EventAnalytics(const Time& time);
  ~EventAnalytics() override;
  EventAnalytics(const EventAnalytics&) = delete;
  EventAnalytics& operator=(const EventAnalytics&) = delete;

  // Appends every later event to `dataFolder`/analytics.jsonl (the folder is created; earlier
  // runs' lines stay). False, after one log line, when the file cannot be opened: events then
  // stay in memory only.
  bool writeToFolder(const std::filesystem::path& dataFolder);

  void logEvent(std::string_view name);
  void logEvent(std::string_view name, std::string_view param, int value);
  void logEvent(std::string_view name, std::string_view param, std::string_view value);

  // Every event of this run, oldest first.
  const std::vector<AnalyticsEvent>& events() const { return events_; }

  // Writes the buffered lines to the file.
  void flush();
  void frameUpdate(float) override { flush(); }

 private:
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void record(std::string_view name, std::string_view param, AnalyticsValue value);

  const Time& time_;
  std::vector<AnalyticsEvent> events_;
  std::string pending_;  // lines not yet written
  std::unique_ptr<std::FILE, CloseFile> file_;
  std::filesystem::path path_;
};

}  // namespace sd
