/*
 * Turns the events queued for each frame into JSON lines that InputScript::parse reads back. The
 * run loop calls frame before each world step; it writes a frame-time line if needed and passes on
 * to write the events the game did not queue itself. Failed writes are only remembered in failed_,
 * and finish, called once after the last frame, reports them along with flush and close errors.
 */
#include "app/input_recorder.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/core/log.hpp"

namespace sd {
namespace {

// The words must match those phaseFromName accepts, or a replay skips the touch line.
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "began";
}

// A JSON string: names and paths are the scene's and the keyboard's, but any byte may occur.
void appendString(std::string& out, const std::string& s) {
  out += '"';
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Floats are written as the double they widen to: read back as a double and narrowed, they
// give the same float bit for bit, so a replay steps and moves exactly as the run did.
double exact(float f) { return static_cast<double>(f); }

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) {
    log::error("{}: cannot write the input recording: {}", file.string(), std::strerror(errno));
    return nullptr;
  }
  std::fputs("# input recorded by stardom --record; replay with --headless --script FILE\n", out);
  return std::unique_ptr<InputRecorder>(new InputRecorder(out, file));
}

// finish leaves out_ null, so this closes the file only when a run stops without it, for instance
// when the first scene fails to load.
InputRecorder::~InputRecorder() {
  if (out_) std::fclose(out_);
}

void InputRecorder::frame(int64_t frame, float dt, const std::vector<InputEvent>& queued, size_t fromGame) {
  // lastDt_ starts at -1, so the first frame writes its time; 3600 equal frames then share that
  // one line.
  if (dt != lastDt_) {
    lastDt_ = dt;
    line_.clear();
    fmt::format_to(std::back_inserter(line_), "{{\"frame\": {}, \"dt\": {}}}\n", frame, exact(dt));
    if (std::fputs(line_.c_str(), out_) < 0) failed_ = true;
  }
  // With three events queued and fromGame 2, only queued[2] is written.
  for (size_t i = fromGame; i < queued.size(); ++i) write(frame, queued[i]);
}

void InputRecorder::write(int64_t frame, const InputEvent& e) {
  line_.clear();
  fmt::format_to(std::back_inserter(line_), "{{\"frame\": {}, ", frame);
  switch (e.kind) {
    case InputEvent::Kind::Axis:
      line_ += "\"axis\": ";
      appendString(line_, e.name);
      fmt::format_to(std::back_inserter(line_), ", \"value\": {}", exact(e.value));
      break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      line_ += e.kind == InputEvent::Kind::KeyDown ? "\"press\": " : "\"release\": ";
      appendString(line_, e.name);
      break;
    case InputEvent::Kind::Click:
      line_ += "\"click\": ";
      appendString(line_, e.name);
      break;
    case InputEvent::Kind::Touch:
      fmt::format_to(std::back_inserter(line_), "\"touch\": [{}, {}], \"phase\": \"{}\", \"finger\": {}",
                     exact(e.touch.position.x), exact(e.touch.position.y), phaseName(e.touch.phase),
                     e.touch.fingerId);
      break;
    case InputEvent::Kind::Focus:
      fmt::format_to(std::back_inserter(line_), "\"focus\": {}", e.value != 0 ? "true" : "false");
      break;
    case InputEvent::Kind::Pause:
      fmt::format_to(std::back_inserter(line_), "\"pause\": {}", e.value != 0 ? "true" : "false");
      break;
  }
  line_ += "}\n";
  if (std::fputs(line_.c_str(), out_) < 0) failed_ = true;
}

bool InputRecorder::finish(int64_t lastFrame) {
  std::fprintf(out_, "{\"frame\": %lld, \"end\": true}\n", static_cast<long long>(lastFrame));
  // Flush and close both run before the test, so the file is closed even after a failure. Null
  // then keeps the destructor from closing it twice; frame must not be called after this.
  const bool flushed = std::fflush(out_) == 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (failed_ || !flushed || !closed) {
    log::error("{}: cannot write the input recording: {}", file_.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace sd
