#pragma once
// The backend of a world without a sound device: it records every voice started, with the
// frame and game time of the start, and keeps the voices still sounding, so tests and the
// headless runner can see what the player would hear.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"

namespace sd {

// The names are views of the backend's own copies: valid while the backend lives.
struct AudioPlayRecord {
  std::string_view source;  // path of the source's object
  std::string_view clip;
  float volume = 0;  // the gain at the start: source volume x one-shot scale, 0 when muted
  bool oneShot = false;
  bool loop = false;
  uint64_t frame = 0;
  double time = 0;  // scaled game time
};

class HeadlessAudioBackend final : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(const Time& time);

  struct Voice {
    VoiceId id = 0;
    size_t play = 0;  // index into plays()
    float gain = 0;
    float pan = 0;
    float pitch = 1;
    bool paused = false;
  };

  void startVoice(const VoiceStart& voice) override;
  void stopVoice(VoiceId id) override;
  void setVoiceGain(VoiceId id, float gain) override;
  void setVoicePaused(VoiceId id, bool paused) override;
  void setVoicePitch(VoiceId id, float pitch) override;
  void setVoicePan(VoiceId id, float pan) override;

  // Every start since the world began, in order.
  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  // The voice of plays()[play] while it still sounds; null once it stopped.
  const Voice* voiceOf(size_t play) const;
  // The voices sounding now, in the order they started.
  const std::vector<Voice>& voices() const { return voices_; }
  size_t voiceCount() const { return voices_.size(); }

 private:
  Voice* find(VoiceId id);
  // The backend's copy of a name, made the first time the name comes.
  std::string_view kept(std::string_view name);

  const Time& time_;
  // Every source path and clip name heard so far, once each: a sound started again by the same
  // source (a footstep, a punch) copies nothing. Nodes never move, so the records' views hold.
  StringSet names_;
  std::string pathScratch_;  // the source's path, written in place for the lookup
  std::vector<AudioPlayRecord> plays_;
  std::vector<Voice> voices_;
};

}  // namespace sd
