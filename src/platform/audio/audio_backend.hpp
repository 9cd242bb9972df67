#pragma once
// What the audio service asks of a sound device. The service keeps the game's view of every
// voice (how long it has played, whether it loops, when it ends) on the game clock and tells
// the backend only when voices start, stop, change gain or pause, so a backend needs no
// clock of its own and the game behaves the same with or without one. Where a placed voice is
// heard from is worked out by the service too: a backend gets only a gain and a pan.
#include <cstdint>

namespace sd {

class GameObject;
struct AudioClipInfo;

// Never 0, never reused within a world.
using VoiceId = uint32_t;

struct VoiceStart {
  VoiceId id = 0;
  const AudioClipInfo* clip = nullptr;
  const GameObject* source = nullptr;  // the object of the playing AudioSource
  float gain = 1;                      // 0 to 1, mute and listener volume applied
  // A hint: the service stops a looping voice when the game no longer wants it, and stops
  // every voice when the game considers it ended.
  bool loop = false;
  bool oneShot = false;
  float pitch = 1;
  float pan = 0;  // -1 all left, 0 centred, 1 all right
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void startVoice(const VoiceStart& voice) = 0;
  virtual void stopVoice(VoiceId id) = 0;
  virtual void setVoiceGain(VoiceId id, float gain) = 0;
  virtual void setVoicePaused(VoiceId id, bool paused) = 0;
  // Playback rate, 1 as recorded; a backend that cannot change it plays at 1.
  virtual void setVoicePitch(VoiceId /*id*/, float /*pitch*/) {}
  // Balance between the speakers, -1 to 1; a backend with one speaker ignores it.
  virtual void setVoicePan(VoiceId /*id*/, float /*pan*/) {}
};

}  // namespace sd
