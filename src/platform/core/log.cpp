/*
 * Sends a diagnostic line either to the innermost living Capture or to stderr; Captures nest
 * through previous_, so they have to be destroyed in reverse order of construction.
 */
#include "platform/core/log.hpp"

#include <cstdio>

namespace sd::log {
namespace {
Capture* g_capture = nullptr;
}

void write(Level level, std::string_view message) {
  if (g_capture) {
    g_capture->lines_.emplace_back(message);
    if (level == Level::Error) g_capture->errors_.emplace_back(message);
    return;
  }
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  // The precision bounds the print because a string_view need not end in a zero.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Capture::Capture() : previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

bool Capture::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace sd::log
