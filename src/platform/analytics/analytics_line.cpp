/*
 * Turns analytics events into JSON text, one object per line, and reads such text back. Writing
 * appends to the caller's string and passes free text through one escaping helper. Reading checks
 * the whole shape of a line before it takes values out, so both directions must agree on the key
 * names and on which keys may be absent.
 */
#include "platform/analytics/analytics_line.hpp"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"

namespace sd {
namespace {

// JSON string escaping without building a json value: a line costs no allocation beyond the
// growth of `out`.
void appendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20.
    // As unsigned it is 195 and is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // JSON allows no raw control characters in a string, so byte 0x01 is written as a
        // four-digit hex escape.
        if (c < 0x20)
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        else
          out += ch;
    }
  }
  out += '"';
}

}  // namespace

void appendAnalyticsLine(std::string& out, const AnalyticsEvent& e) {
  // Milliseconds are as fine as a frame can tell apart.
  fmt::format_to(std::back_inserter(out), "{{\"frame\": {}, \"time\": {:.3f}, \"name\": ", e.frame, e.time);
  appendQuoted(out, e.name);
  if (!std::holds_alternative<std::monostate>(e.value)) {
    out += ", \"param\": ";
    appendQuoted(out, e.param);
    out += ", \"value\": ";
    if (const int* i = std::get_if<int>(&e.value))
      fmt::format_to(std::back_inserter(out), "{}", *i);
    else
      appendQuoted(out, std::get<std::string>(e.value));
  }
  out += "}\n";
}

std::vector<AnalyticsEvent> readAnalyticsLog(const std::filesystem::path& file) {
  std::vector<AnalyticsEvent> events;
  std::ifstream in(file);
  if (!in) {
    log::error("{}: analytics log not found", file.string());
    return events;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the shape test.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    const bool hasParam = j.is_object() && j.contains("param");
    // The order of the tests matters: operator[] on a const object needs a key that exists, so
    // contains comes first.
    const bool shaped = j.is_object() && j.contains("frame") && j["frame"].is_number_unsigned() &&
                        j.contains("time") && j["time"].is_number() && j.contains("name") &&
                        j["name"].is_string() &&
                        (!hasParam || (j["param"].is_string() && j.contains("value") &&
                                       (j["value"].is_number_integer() || j["value"].is_string())));
    if (!shaped) {
      log::error("{}:{}: not an analytics event; line skipped", file.string(), number);
      continue;
    }
    AnalyticsEvent e;
    e.frame = j["frame"].get<uint64_t>();
    e.time = j["time"].get<double>();
    e.name = j["name"].get<std::string>();
    if (hasParam) {
      e.param = j["param"].get<std::string>();
      if (j["value"].is_number_integer())
        e.value = j["value"].get<int>();
      else
        e.value = j["value"].get<std::string>();
    }
    events.push_back(std::move(e));
  }
  return events;
}

}  // namespace sd
