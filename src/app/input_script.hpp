#pragma once
// Timed input for headless runs: JSON lines, each with a "frame" and one of
//   {"axis": NAME, "value": V}                      set an axis until changed
//   {"press": NAME} / {"release": NAME}             a button or a key
//   {"click": "Canvas/Panel/Button"}                a UI button by object path
//   {"touch": [x, y], "phase": "began", "finger": 0} a screen touch (pixels)
//   {"focus": false} / {"pause": true}              the application loses the focus, goes to
//                                                   the background (and back with the opposite)
//   {"dt": S}                                       frames from this one on last S seconds
//                                                   (recordings of window sessions)
//   {"end": true}                                   the recorded run ended after this frame
// Lines starting with '#' and blank lines are ignored; a broken line is logged and skipped.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/input/input.hpp"

namespace sd {

class InputScript {
 public:
  // Scripts longer than this are refused: a million frames of input fit several times over,
  // and a device such as /dev/zero must not be read without end.
  static constexpr size_t kMaxBytes = size_t{64} << 20;
  // Null, after one log line naming the file, when it cannot be read or is longer than kMaxBytes.
  static std::optional<InputScript> load(const std::filesystem::path& file);
  static InputScript parse(std::string_view text, const std::string& source);
  // Queues every event of `frame` (frames count from 1) into `input`.
  void feed(int64_t frame, Input& input);
  size_t size() const { return events_.size(); }
  // The frame time of `frame` (asked frame after frame, from 1): the last "dt" line at or
  // before it, else `fallback`.
  float frameTime(int64_t frame, float fallback);
  // The last frame of a recorded run, when the script names one.
  std::optional<int64_t> endFrame() const { return end_; }

 private:
  struct Timed {
    int64_t frame;
    InputEvent event;
  };
  struct FrameTime {
    int64_t frame;
    float dt;
  };
  std::vector<Timed> events_;  // sorted by frame, stable
  size_t next_ = 0;
  std::vector<FrameTime> frameTimes_;  // sorted by frame
  size_t nextFrameTime_ = 0;
  float dt_ = 0;  // 0: none given yet
  std::optional<int64_t> end_;
};

}  // namespace sd
