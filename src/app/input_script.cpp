/*
 * Reads an input script into three things: timed events, frame-time changes and the last frame of
 * the run. load reads the file and parse checks it line by line, dropping broken lines and sorting
 * the rest by frame. During the run, feed and frameTime each move their own cursor forward through
 * the sorted lists, so they must be called with rising frame numbers, and a second run needs a
 * freshly parsed script.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"

namespace sd {

std::optional<InputScript> InputScript::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("{}: cannot open the input script: {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  char chunk[1 << 16];
  // The last read usually comes up short and sets the fail bit, but gcount still tells how many
  // bytes arrived, so they are appended before the loop tests the stream. Checking the size after
  // each 64 KiB chunk stops an endless device just past the limit.
  while (in) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
      log::error("{}: input script longer than {} MiB; refused", file.string(), kMaxBytes >> 20);
      return std::nullopt;
    }
  }
  if (in.bad()) {  // a folder opens but cannot be read
    log::error("{}: cannot read the input script: {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  return parse(text, file.string());
}

namespace {
// Leaves phase untouched when the name is unknown. Case matters: "Began" is refused.
bool phaseFromName(const std::string& name, TouchPhase& phase) {
  static const std::pair<const char*, TouchPhase> names[] = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"stationary", TouchPhase::Stationary},
                                                             {"ended", TouchPhase::Ended},
                                                             {"canceled", TouchPhase::Canceled}};
  for (const auto& [n, p] : names)
    if (name == n) return phase = p, true;
  return false;
}

// Converting a double beyond the float range is undefined behaviour, so such numbers are
// refused before the conversion.
bool fitsFloat(const nlohmann::json& j) {
  return std::abs(j.get<double>()) <= std::numeric_limits<float>::max();
}
}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& source) {
  InputScript script;
  size_t lineNo = 0;
  size_t pos = 0;
  // A text ending in a newline gives one more, empty line here, which is skipped as blank. When no
  // newline is left, end becomes the text size and pos moves past it, ending the loop.
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // The blank test comes first because front() needs a non-empty line. Only a '#' in the first
    // column marks a comment; an indented one is reported as not JSON.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos || line.front() == '#') continue;
    auto bad = [&](std::string_view why) { log::error("{}:{}: {}; line skipped", source, lineNo, why); };
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception, so one bad line cannot end the load.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      bad("not a JSON object");
      continue;
    }
    // A number written as 5.0 is refused too, since it is not stored as an integer.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 1) {
      bad("needs \"frame\": a frame number from 1");
      continue;
    }
    const int64_t frame = j["frame"].get<int64_t>();
    // One line carries one thing: a line with "dt" sets the frame time, and an event on the same
    // line is ignored.
    if (j.contains("dt")) {
      // NaN fails every comparison, so the bounds are tested for success.
      if (!j["dt"].is_number() || !(j["dt"].get<double>() > 0) || !(j["dt"].get<double>() <= 1)) {
        bad("\"dt\" must be seconds above 0 and at most 1");
        continue;
      }
      script.frameTimes_.push_back({frame, j["dt"].get<float>()});
      continue;
    }
    if (j.contains("end")) {
      if (!j["end"].is_boolean()) {
        bad("\"end\" must be true or false");
        continue;
      }
      // Of several end lines the highest frame wins: 120 and then 90 leave 120. A false one is
      // valid but changes nothing.
      if (j["end"].get<bool>()) script.end_ = std::max(script.end_.value_or(0), frame);
      continue;
    }
    InputEvent e;
    // The first form that matches is taken. A key with the wrong type, such as a numeric "press",
    // falls through to the later forms and at last to the error.
    if (j.contains("axis") && j["axis"].is_string() && j.contains("value") && j["value"].is_number()) {
      e.kind = InputEvent::Kind::Axis;
      e.name = j["axis"].get<std::string>();
      if (!fitsFloat(j["value"])) {
        bad("\"value\" is out of range");
        continue;
      }
      e.value = j["value"].get<float>();
    } else if (j.contains("press") && j["press"].is_string()) {
      e.kind = InputEvent::Kind::KeyDown;
      e.name = j["press"].get<std::string>();
    } else if (j.contains("release") && j["release"].is_string()) {
      e.kind = InputEvent::Kind::KeyUp;
      e.name = j["release"].get<std::string>();
    } else if (j.contains("click") && j["click"].is_string()) {
      e.kind = InputEvent::Kind::Click;
      e.name = j["click"].get<std::string>();
    } else if (j.contains("touch") && j["touch"].is_array() && j["touch"].size() == 2 &&
               j["touch"][0].is_number() && j["touch"][1].is_number()) {
      e.kind = InputEvent::Kind::Touch;
      if (!fitsFloat(j["touch"][0]) || !fitsFloat(j["touch"][1])) {
        bad("\"touch\" is out of range");
        continue;
      }
      e.touch.position = {j["touch"][0].get<float>(), j["touch"][1].get<float>()};
      if (j.contains("finger") && !j["finger"].is_number_integer()) {
        bad("\"finger\" must be a whole number");
        continue;
      }
      e.touch.fingerId = j.contains("finger") ? j["finger"].get<int>() : 0;
      // A missing phase means "began", but one that is not a string becomes empty, which matches
      // no name, so the line is skipped.
      const std::string phase = j.contains("phase") && j["phase"].is_string() ? j["phase"].get<std::string>()
                                : j.contains("phase")                         ? std::string()
                                                                              : std::string("began");
      if (!phaseFromName(phase, e.touch.phase)) {
        bad("unknown touch phase");
        continue;
      }
    } else if (j.contains("focus") && j["focus"].is_boolean()) {
      e.kind = InputEvent::Kind::Focus;
      e.value = j["focus"].get<bool>() ? 1.0f : 0.0f;
    } else if (j.contains("pause") && j["pause"].is_boolean()) {
      e.kind = InputEvent::Kind::Pause;
      e.value = j["pause"].get<bool>() ? 1.0f : 0.0f;
    } else {
      bad("needs one of \"axis\"+\"value\", \"press\", \"release\", \"click\", \"touch\", \"focus\", "
          "\"pause\", \"dt\", \"end\"");
      continue;
    }
    script.events_.push_back({frame, std::move(e)});
  }
  // Stable, so events of one frame keep their order in the file: a press written before its
  // release stays before it. For frame times it means the later of two lines for the same frame
  // wins.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  std::stable_sort(script.frameTimes_.begin(), script.frameTimes_.end(),
                   [](const FrameTime& a, const FrameTime& b) { return a.frame < b.frame; });
  return script;
}

// With lines for frames 1 (0.016) and 10 (0.033), frames 1 to 9 get 0.016 and later ones 0.033.
// Before the first line is reached dt_ is 0 and the fallback holds.
float InputScript::frameTime(int64_t frame, float fallback) {
  while (nextFrameTime_ < frameTimes_.size() && frameTimes_[nextFrameTime_].frame <= frame)
    dt_ = frameTimes_[nextFrameTime_++].dt;
  return dt_ > 0 ? dt_ : fallback;
}

// Also queues events of earlier frames not fed yet, so none is lost if a frame number is skipped.
void InputScript::feed(int64_t frame, Input& input) {
  while (next_ < events_.size() && events_[next_].frame <= frame) input.queue(events_[next_++].event);
}

}  // namespace sd
