#pragma once
// A sound emitter on a scene object: its clip, played, paused and stopped, and one-shots
// laid over it. Volume, mute and loop may change at any time and apply to what already
// sounds. A disabled source (or one on an inactive object) plays nothing, and disabling it
// stops its sounds. With playOnAwake the clip starts whenever the source is enabled.
//
// A placed source (spatialBlend above 0) is heard from the audio listener: quieter with its
// distance and panned to the side it stands on; an unplaced one sounds the same everywhere.
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/enum_codec.hpp"

namespace sd {

class Audio;

// How a placed sound fades beyond minDistance: Logarithmic as minDistance / distance (a real
// sound's fall), which stops falling at maxDistance; Linear straight down to silence at
// maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };
SD_NAMED_ENUM(AudioRolloffMode, "Logarithmic", "Linear");

class AudioSource final : public Component {
 public:
  static void describe(Describer<AudioSource>& d);

  AudioClip clip;
  float volume = 1;   // 0 to 1
  bool mute = false;  // a muted source goes on playing, silently
  bool loop = false;
  bool playOnAwake = true;
  // Playback rate of what the source plays, 1 as recorded (a car's engine rises with it).
  float pitch = 1;
  // 0: heard the same wherever the listener is (music, the interface); 1: placed at the
  // object, fading with distance and panned; between, a mix of the two.
  float spatialBlend = 0;
  float minDistance = 1;  // metres: full volume up to here
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  // The share of the volume a placed sound keeps at `distance` metres from the listener, 0 to 1.
  float rolloffAt(float distance) const;

  // Starts the clip from its beginning, or resumes it when paused.
  void play();
  // Stops and pauses the clip and the one-shots alike.
  void stop();
  void pause();
  // The clip (not a one-shot) is sounding and not paused.
  bool isPlaying() const;
  // Plays `clip` once at volume x volumeScale, over whatever the source plays.
  void playOneShot(const AudioClip& clip, float volumeScale = 1);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Logs (once per source and problem) and returns false when the source cannot play.
  bool canPlay(const AudioClip& c);

  Audio* audio_ = nullptr;
  VoiceId voice_ = 0;
  uint8_t reported_ = 0;
};

}  // namespace sd
