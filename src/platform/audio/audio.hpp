#pragma once
// The audio service: the clip library, the global listener (volume and pause) and every
// sounding voice. A voice is one AudioSource's clip or one of its one-shots; its time runs on
// the unscaled clock (a time scale of 0 does not stop sounds; pausing the listener does),
// and it ends when its clip has played through unless it loops.
//
// Once a frame the service advances the voices, ends those that played through, and passes
// the current gain (source volume x one-shot scale, 0 while muted, x listener volume) to the
// backend when it changed, so a volume or mute set at any time is heard from that frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/input/input.hpp"
#include "platform/math/vec.hpp"

namespace sd {

class World;
class AudioSource;
class AudioListener;
class HeadlessAudioBackend;

class Audio final : public Subsystem {
 public:
  // Without a backend the service records into a HeadlessAudioBackend.
  explicit Audio(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  ~Audio() override;

  void frameUpdate(float dt) override;

  // Voices that sound go on in the new backend from its start.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recording backend, or null when a device plays.
  const HeadlessAudioBackend* recording() const;

  // The clip of that name from content/audio/clips.json (read on first use); null, with one
  // log line per name, when there is none.
  const AudioClipInfo* clip(std::string_view name);

  void setListenerVolume(float volume);  // clamped to [0, 1]
  float listenerVolume() const { return listenerVolume_; }
  // The player's volumes: music for what loops (the tune, the ambience, engines), effects for
  // the rest; each 0 to 1, on top of the listener volume.
  void setVolumes(float music, float effects);
  // Why the listener is held: while any reason holds, no voice sounds or advances. The window
  // holds it while the game is in the background, the game's pause menu while it is open.
  enum class Hold : uint8_t { Background = 1, Menu = 2 };
  void setListenerPaused(bool paused, Hold why = Hold::Background);
  bool listenerPaused() const { return holds_ != 0; }

  // Where placed sounds are heard from: the listener enabled last, else where the last one
  // stood. Until a listener has been enabled, placed sounds are heard as unplaced.
  struct ListenerPlace {
    Vec3 position;
    Vec3 right{1, 0, 0};
    bool known = false;
  };
  const ListenerPlace& listenerPlace() const { return place_; }

  // --- used by AudioSource --------------------------------------------------------------------
  VoiceId start(const AudioSource& source, const AudioClipInfo& clip, float volumeScale, bool oneShot);
  void stop(VoiceId id);
  void stopAll(const AudioSource& source);
  void setPaused(const AudioSource& source, bool paused);
  bool isSounding(VoiceId id) const;  // started, not ended, not paused by its source
  bool isPaused(VoiceId id) const;

  // --- used by AudioListener ------------------------------------------------------------------
  void addListener(const AudioListener& listener);
  void removeListener(const AudioListener& listener);

 private:
  struct Voice {
    VoiceId id;
    const AudioSource* source;
    const AudioClipInfo* clip;
    float volumeScale;
    float position = 0;  // seconds into the clip
    float gain = 0;
    bool oneShot;
    bool paused = false;
    float pitch = 1;
    float pan = 0;
  };
  struct Heard {
    float gain, pan;
  };
  Heard heardOf(const Voice& v) const;
  void followListener();
  bool loops(const Voice& v) const;
  const Voice* find(VoiceId id) const;
  VoiceStart startOf(const Voice& v) const;

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  bool libraryLoaded_ = false;
  AudioClipLibrary library_;
  StringSet reportedClips_;
  std::vector<Voice> voices_;
  VoiceId nextVoice_ = 1;
  float listenerVolume_ = 1;
  float musicVolume_ = 1, effectsVolume_ = 1;
  uint8_t holds_ = 0;                            // Hold bits
  std::vector<const AudioListener*> listeners_;  // enabled ones, in the order they were enabled
  ListenerPlace place_;
};

}  // namespace sd
