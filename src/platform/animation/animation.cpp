/*
 * Plays named clips, each with its own state, and moves them on by the frame time. Clips are
 * gathered when the component awakes, and the animation service calls advance while the component
 * is enabled. The play calls only set flags, times and target weights; advance then moves the
 * weights, ends finished clips and starts the next queued one. States are found through a map from
 * name to index, so a state is never removed or reordered.
 */
#include "platform/animation/animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

float AnimationState::position() const {
  const float l = clip_.length;
  switch (wrapMode) {
    case WrapMode::Loop:
      return std::fmod(time, l);
    // The time runs over a span of twice the length, and the second half counts back. With length
    // 2 and time 3, t is 3 and the position is 4 - 3 = 1.
    case WrapMode::PingPong: {
      const float t = std::fmod(time, 2 * l);
      return t <= l ? t : 2 * l - t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::min(time, l);
}

void Animation::describe(Describer<Animation>& d) {
  SD_FIELD(d, clip);
  SD_FIELD(d, clips);
  SD_FIELD(d, clipSet);
  SD_FIELD(d, playAutomatically);
  d.op("Play", &Animation::playByName);
}
SD_REGISTER_COMPONENT(Animation);

// --- life cycle ------------------------------------------------------------------------------

void Animation::awake() {
  system_ = world().system<AnimationSystem>();
  if (!system_)
    log::error("object '{}': the world has no animation service; its Animation stays still",
               gameObject().path());
  if (system_ && !clipSet.empty())
    if (const auto* set = system_->clipSet(clipSet))
      for (const AnimationClip& c : *set) addClip(c);
  // The order gives the precedence: addClip replaces a definition of the same name, so later
  // sources win over the clip set.
  for (const AnimationClip& c : clips) addClip(c);
  // A default clip given only by name has length 0 and no loop; it refers to a clip added above
  // and must not be added itself.
  if (!clip.empty() && (clip.length > 0 || clip.loop)) addClip(clip);
  if (!clip.empty() && !byName_.contains(clip.name))
    log::error("object '{}': default clip '{}' of its Animation is not among its clips", gameObject().path(),
               clip.name);
}

void Animation::onEnable() {
  if (system_) system_->add(*this);
  // The lookup comes first because awake has already logged a missing default clip, and play would
  // log it again.
  if (playAutomatically && !clip.empty() && byName_.contains(clip.name)) play(clip.name);
}

void Animation::onDisable() {
  if (system_) system_->remove(*this);
}

void Animation::addClip(const AnimationClip& c) {
  // Written as a negated comparison so that a NaN length is refused too.
  if (c.empty() || !(c.length > 0)) {
    log::error("object '{}': clip '{}' needs a positive length; it is not added", gameObject().path(),
               c.name);
    return;
  }
  if (auto it = byName_.find(c.name); it != byName_.end()) {
    states_[it->second].clip_ = c;
    return;
  }
  byName_.emplace(c.name, states_.size());
  states_.emplace_back(c);
  queue_.reserve(states_.size());  // each clip waits at most once, so queueing never allocates
}

// --- playing ---------------------------------------------------------------------------------

AnimationState* Animation::find(std::string_view name, bool report) {
  if (auto it = byName_.find(name); it != byName_.end()) return &states_[it->second];
  if (report && reported_.emplace(name).second)
    log::error("object '{}': its Animation has no clip '{}'", gameObject().path(), name);
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) { return find(name, true); }

void Animation::start(AnimationState& s) {
  s.playing_ = true;
  s.time = 0;
}

// Clears both weights as well, so a later cross-fade to this clip rises from 0.
void Animation::halt(AnimationState& s) {
  s.playing_ = false;
  s.time = 0;
  s.weight_ = s.targetWeight_ = 0;
}

bool Animation::play() {
  if (clip.empty()) return false;
  return play(clip.name);
}

bool Animation::play(std::string_view name) {
  AnimationState* s = find(name, true);
  if (!s) return false;
  for (AnimationState& other : states_)
    if (&other != s && other.playing_ && other.layer == s->layer) halt(other);
  // A clip that is playing already goes on from where it is.
  if (!s->playing_) start(*s);
  s->weight_ = s->targetWeight_ = 1;
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) return play(name);
  AnimationState* s = find(name, true);
  if (!s) return false;
  // The rate is for a full fade from 0 to 1: a fadeLength of 0.5 gives 2 per second, so a clip at
  // weight 0.5 is gone after 0.25 seconds.
  const float rate = 1 / fadeLength;
  for (AnimationState& other : states_)
    if (&other != s && other.playing_ && other.layer == s->layer) {
      other.targetWeight_ = 0;
      other.fadeRate_ = rate;
    }
  if (!s->playing_) start(*s);
  s->targetWeight_ = 1;
  s->fadeRate_ = rate;
  return true;
}

bool Animation::playQueued(std::string_view name, QueueMode mode) {
  AnimationState* s = find(name, true);
  if (!s) return false;
  // Clips on every layer count here, so a looping clip on another layer keeps the queue waiting
  // until it is stopped.
  if (mode == QueueMode::CompleteOthers && isPlaying()) {
    if (std::find(queue_.begin(), queue_.end(), s) == queue_.end()) queue_.push_back(s);
    return true;
  }
  start(*s);
  s->weight_ = s->targetWeight_ = 1;
  return true;
}

void Animation::stop() {
  for (AnimationState& s : states_) halt(s);
  queue_.clear();
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = find(name, true)) halt(*s);
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

bool Animation::isPlaying(std::string_view name) const {
  auto it = byName_.find(name);
  return it != byName_.end() && states_[it->second].playing_;
}

void Animation::advance(float dt) {
  bool any = false;
  for (AnimationState& s : states_) {
    if (!s.playing_) continue;
    s.time += dt * s.speed;
    if (s.weight_ != s.targetWeight_) {
      // A step of 1 covers the whole weight range, so a rate of 0 reaches the target in one frame.
      const float step = s.fadeRate_ > 0 ? s.fadeRate_ * dt : 1.0f;
      s.weight_ = s.weight_ < s.targetWeight_ ? std::min(s.weight_ + step, s.targetWeight_)
                                              : std::max(s.weight_ - step, s.targetWeight_);
    }
    // A clip that has faded out is halted here, whatever its wrap mode. A clip fading in has a
    // target of 1, so its starting weight of 0 does not end it.
    if ((s.targetWeight_ == 0 && s.weight_ == 0) || (s.wrapMode == WrapMode::Once && s.time >= s.length()))
      halt(s);
    any = any || s.playing_;
  }
  // Looked at after all clips have moved, so a clip that ended in this frame lets the next one
  // start at once, at time 0.
  if (!any && !queue_.empty()) {
    AnimationState& next = *queue_.front();
    queue_.erase(queue_.begin());
    start(next);
    next.weight_ = next.targetWeight_ = 1;
  }
}

}  // namespace sd
