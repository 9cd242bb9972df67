#pragma once
// Writes a run's input down as an input script (the JSON lines of input_script.hpp) that
// `--headless --script FILE` plays back to the same state: every event the frame is about to
// apply, under that frame's number, and the frame time as {"frame": N, "dt": S} whenever it
// differs from the frame before (a window's frames each take their own time, a headless run's
// all the same). The last line, {"frame": N, "end": true}, names the last frame run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.hpp"

namespace sd {

class InputRecorder {
 public:
  // Null, after one log line, when the file cannot be written.
  static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Before frame `frame` (from 1) runs for `dt` seconds with the events queued for it. The
  // first `fromGame` of them were queued by the game itself in the frame before (an on-screen
  // button pressing its key); a replay queues those again by itself, so they are left out.
  void frame(int64_t frame, float dt, const std::vector<InputEvent>& queued, size_t fromGame);
  // After the last frame; false, after one log line, when the file could not be written whole.
  bool finish(int64_t lastFrame);

 private:
  InputRecorder(std::FILE* out, std::filesystem::path file) : out_(out), file_(std::move(file)) {}
  void write(int64_t frame, const InputEvent& e);

  std::FILE* out_;
  std::filesystem::path file_;
  float lastDt_ = -1;
  std::string line_;  // reused for every line
  bool failed_ = false;
};

}  // namespace sd
