#pragma once
// Sound on the machine's audio device through SDL's own audio: one callback mixes every voice
// into float stereo. SDL's own audio rather than SDL_mixer: our clips are samples made in
// memory (audio_synth.hpp) or plain WAV files, the game's clock already decides when voices
// start and end, and what is left (gain, pause, pitch, loop per voice) is a small mixer;
// SDL_mixer would add a library and a fixed channel model for nothing we use. Pan is a balance:
// centred, both speakers play at the voice's gain; towards one side, the other speaker fades.
//
// The game thread starts, stops and changes voices under SDL's audio lock; the callback holds
// the same lock while it mixes. A clip's samples are made or loaded once, on the game thread,
// the first time a voice plays it: a WAV file at the clip's `file` (content/audio/) if there
// is one, else the sound our synthesiser makes for the clip's name.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace sd {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Null, with `why` filled, when no device opens (SDL_AUDIODRIVER picks the driver: "dummy"
  // and "disk" work anywhere).
  static std::unique_ptr<SdlAudioBackend> open(std::filesystem::path audioFolder, std::string& why);
  // A mixer with no device, for tests that pull samples with mix().
  explicit SdlAudioBackend(std::filesystem::path audioFolder);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void startVoice(const VoiceStart& voice) override;
  void stopVoice(VoiceId id) override;
  void setVoiceGain(VoiceId id, float gain) override;
  void setVoicePaused(VoiceId id, bool paused) override;
  void setVoicePitch(VoiceId id, float pitch) override;
  void setVoicePan(VoiceId id, float pan) override;

  // Adds `frames` stereo frames of every sounding voice into `out` (zeroed first).
  void mix(float* out, int frames);
  int rate() const { return rate_; }
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceId id;
    const std::vector<float>* samples;  // mono at rate_
    double position = 0;                // in samples
    float gain = 1, pitch = 1;
    float pan = 0;  // -1..1
    bool paused = false, loop = false;
  };
  const std::vector<float>* samplesOf(const AudioClipInfo& clip);
  Voice* find(VoiceId id);
  static void callback(void* self, Uint8* stream, int bytes);
  void lock();
  void unlock();

  std::filesystem::path folder_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  std::unordered_map<const AudioClipInfo*, std::unique_ptr<std::vector<float>>> clips_;
  std::vector<Voice> voices_;
};

}  // namespace sd
