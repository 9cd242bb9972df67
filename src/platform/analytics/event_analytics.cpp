/*
 * Keeps each sent event in memory and, while a file is open, also formats it into a text buffer
 * that flush writes out. The overloads of logEvent all end in record, which stamps the event with
 * the frame and the unscaled time. The buffer is filled only while a file is open.
 */
#include "platform/analytics/event_analytics.hpp"

#include <system_error>

#include "platform/core/log.hpp"

namespace sd {

EventAnalytics::EventAnalytics(const Time& time) : time_(time) { pending_.reserve(kFlushBytes); }

EventAnalytics::~EventAnalytics() { flush(); }

bool EventAnalytics::writeToFolder(const std::filesystem::path& dataFolder) {
  // Lines buffered for an earlier file must reach it before it is closed and replaced.
  flush();
  file_.reset();
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  path_ = dataFolder / kFileName;
  file_.reset(std::fopen(path_.c_str(), "ab"));
  if (!file_) {
    log::error("{}: cannot open the analytics log; events are kept in memory only", path_.string());
    return false;
  }
  return true;
}

void EventAnalytics::logEvent(std::string_view name) { record(name, {}, std::monostate{}); }

void EventAnalytics::logEvent(std::string_view name, std::string_view param, int value) {
  record(name, param, value);
}

void EventAnalytics::logEvent(std::string_view name, std::string_view param, std::string_view value) {
  record(name, param, std::string(value));
}

void EventAnalytics::record(std::string_view name, std::string_view param, AnalyticsValue value) {
  AnalyticsEvent& e = events_.emplace_back();
  e.frame = time_.frameCount;
  e.time = time_.unscaledTime;
  e.name = name;
  e.param = param;
  e.value = std::move(value);
  // Events sent before a file is open get no line later; they exist only in events_.
  if (!file_) return;
  appendAnalyticsLine(pending_, e);
  if (pending_.size() >= kFlushBytes) flush();
}

void EventAnalytics::flush() {
  if (pending_.empty() || !file_) return;
  const bool written = std::fwrite(pending_.data(), 1, pending_.size(), file_.get()) == pending_.size() &&
                       std::fflush(file_.get()) == 0;
  pending_.clear();
  if (!written) {
    // A full disk does not stop the game; the events stay readable in memory.
    log::error("{}: writing the analytics log failed; later events are kept in memory only", path_.string());
    // With the file closed, record stops buffering, so the failure is logged once and not every
    // frame.
    file_.reset();
  }
}

}  // namespace sd
