/*
 * Animates a pretend upload: once the director's isUpload is set, update fills the bar frame by
 * frame, and a full bar starts followUp, which lets the counters climb for a while, closes the
 * panel and wins the level. The two flags on the director carry control between the button, update
 * and the routine. The widgets are fetched from the director once, in start, so it must exist by
 * then.
 */
#include "scripting/upload_video.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "scripting/useful_functions.hpp"
#include "story/show.hpp"

namespace sd {

namespace {

// From empty the bar needs 200 frames, so its filling time follows the frame rate: about 3.3 s at
// 60 frames per second.
constexpr float kBarStep = 0.5f;  // per frame
constexpr float kBarFull = 100;
constexpr double kClimbSeconds = 4;

// A whole decimal number, blanks around it and a sign allowed; false for anything else,
// including a number beyond 32 bits.
bool parseWhole(std::string_view s, int32_t& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so a plus is dropped first; "+-5" keeps its plus
  // and is refused.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The parse must use up the whole text, so "12k" fails although 12 was read.
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Written in place: the counters' texts stay within the string's own buffer.
void writeNumber(Text* t, int64_t n) {
  if (!t) return;
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  t->text.assign(buf, end);
}

}  // namespace

void uploadVideo::start() {
  UsefulFunctions* director = UsefulFunctions::Instance(world());
  if (!director) {
    log::error("uploadVideo on '{}': no scene director in the scene", gameObject().path());
    return;
  }
  uploadSlider = director->uploadSlider;
  likeText = director->likeText;
  followText = director->followText;
  subscribeText = director->subscriberText;
}

void uploadVideo::update() {
  UsefulFunctions* director = UsefulFunctions::Instance(world());
  if (!director) return;
  if (!director->isUpload) {
    followUpStarted_ = false;
  } else if (Slider* bar = uploadSlider.get()) {
    const float v = bar->value();
    if (v < kBarFull) {
      bar->setValue(v + kBarStep);
    } else if (!followUpStarted_) {
      // Set before the routine starts, as the bar stays full and would start another one every
      // frame.
      followUpStarted_ = true;
      startRoutine(followUp());
    }
  }
  if (director->increaseSocialMedia) {
    int32_t likes = 0;
    if (Text* like = likeText.get(); like && parseWhole(like->text, likes)) {
      // In 64 bits: a count past 32 bits stops the climb at the next frame's parse.
      const int64_t l = likes;
      // All three counts derive from the likes: 100 likes become 104, with 102 followers and 101
      // subscribers, and the next frame gives 108, 106 and 105.
      writeNumber(like, l + 4);
      writeNumber(followText.get(), l + 2);
      writeNumber(subscribeText.get(), l + 1);
    }
  }
}

Routine uploadVideo::followUp() {
  if (UsefulFunctions* d = UsefulFunctions::Instance(world())) d->increaseSocialMedia = true;
  co_await Wait(kClimbSeconds);
  // Looked up afresh, since the director may have gone during the wait.
  UsefulFunctions* d = UsefulFunctions::Instance(world());
  if (!d) co_return;
  d->increaseSocialMedia = false;
  d->isUpload = false;
  story::show(d->uploadPanel, false);
  d->SuccessLevel();
}

void uploadVideo::describe(Describer<uploadVideo>&) {}
SD_REGISTER_COMPONENT(uploadVideo);

}  // namespace sd
