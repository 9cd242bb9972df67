#pragma once
// The legacy clip animation: clips played by name, each with its own state (layer, speed,
// wrap mode, time, weight). Playing or cross-fading a clip stops or fades out the other clips
// of its layer; clips on other layers go on. A clip in wrap mode Once stops at its end;
// ClampForever holds its last frame and keeps playing until something else takes over.
//
// Clips come from a clip set file (`clipSet`, content/animators/legacy/NAME.json), then the
// `clips` list (a definition there replaces one of the same name), then `clip`, the default
// clip, when it is a definition of its own. With `playAutomatically` the default clip plays
// whenever the component is enabled.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/input/input.hpp"

namespace sd {

class AnimationSystem;

enum class WrapMode : uint8_t { Once, Loop, PingPong, ClampForever };
enum class QueueMode : uint8_t { CompleteOthers, PlayNow };

class AnimationState {
 public:
  explicit AnimationState(AnimationClip clip)
      : wrapMode(clip.loop ? WrapMode::Loop : WrapMode::Once), clip_(std::move(clip)) {}

  const std::string& name() const { return clip_.name; }
  const AnimationClip& clip() const { return clip_; }
  float length() const { return clip_.length; }

  int layer = 0;    // higher layers play over lower ones
  float speed = 1;  // zero or more
  WrapMode wrapMode;
  float time = 0;  // seconds played since the clip (re)started, at its speed

  float normalizedTime() const { return time / clip_.length; }
  // Where in the clip the playback is, in seconds, after the wrap mode.
  float position() const;
  bool playing() const { return playing_; }
  float weight() const { return weight_; }

 private:
  AnimationClip clip_;
  bool playing_ = false;
  float weight_ = 0, targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second; 0 means at once
  friend class Animation;
};

class Animation final : public Component {
 public:
  static void describe(Describer<Animation>& d);

  AnimationClip clip;  // the default clip
  std::vector<AnimationClip> clips;
  std::string clipSet;
  bool playAutomatically = true;

  // Adds a clip, or replaces the definition of the clip of that name (keeping its state's
  // layer, speed and wrap mode). A clip without a positive length logs and is not added.
  void addClip(const AnimationClip& clip);
  // The state of a clip; null, with one log line the first time, for an unknown name. The
  // pointer stays valid for the component's life.
  AnimationState* state(std::string_view name);

  // Each returns false, with one log line the first time, for an unknown clip.
  bool play();  // the default clip
  bool play(std::string_view name);
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  // PlayNow restarts the clip at once over whatever plays; CompleteOthers starts it from the
  // beginning once nothing else plays (queued clips start in order; a clip waits in the
  // queue at most once).
  bool playQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
  void stop();  // every clip, and the queue
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // Every clip's state, in the order the clips were added.
  const std::deque<AnimationState>& states() const { return states_; }

  // Called by the animation service once a frame with the scaled frame time.
  void advance(float dt);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  AnimationState* find(std::string_view name, bool report);
  void start(AnimationState& s);
  void halt(AnimationState& s);
  void playByName(std::string name) { play(name); }

  AnimationSystem* system_ = nullptr;
  std::deque<AnimationState> states_;  // a deque keeps state pointers valid as clips are added
  StringMap<size_t> byName_;
  std::vector<AnimationState*> queue_;
  StringSet reported_;
};

}  // namespace sd
