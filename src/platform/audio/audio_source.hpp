#pragma once
// A sound emitter on a scene object: its clip, played, paused and stopped, and one-shots
// laid over it. Volume, mute and loop may change at any time and apply to what already
// sounds. A disabled source (or one on an inactive object) plays nothing, and disabling it
// stops its sounds. With playOnAwake the clip starts whenever the source is enabled.
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace sd {

class Audio;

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
