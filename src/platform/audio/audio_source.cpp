/*
 * Turns a component's settings into voices of the audio service. Both play and playOneShot pass
 * canPlay, look the clip up and start a voice; only the clip's id is kept in voice_, while stop,
 * pause and disabling reach every voice of the source, one-shots included. An id whose voice has
 * ended may linger in voice_, which the service treats as unknown.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

void AudioSource::describe(Describer<AudioSource>& d) {
  SD_FIELD(d, clip);
  SD_FIELD(d, volume);
  SD_FIELD(d, mute);
  SD_FIELD(d, loop);
  SD_FIELD(d, playOnAwake);
  SD_FIELD(d, pitch);
  SD_FIELD(d, spatialBlend);
  SD_FIELD(d, minDistance);
  SD_FIELD(d, maxDistance);
  SD_FIELD(d, rolloffMode);
  d.op("Play", &AudioSource::play);
  d.op("Stop", &AudioSource::stop);
  d.op("Pause", &AudioSource::pause);
}
SD_REGISTER_COMPONENT(AudioSource);

namespace {
constexpr uint8_t kNoService = 1, kDisabled = 2, kNoClip = 4;
}

void AudioSource::awake() { audio_ = world().system<Audio>(); }

void AudioSource::onEnable() {
  // The empty check lets a source used only for one-shots be enabled without logging a missing
  // clip.
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  if (audio_) audio_->stopAll(*this);
  voice_ = 0;
}

// Each problem has its own bit in reported_: a disabled source sets 2 and logs, stays quiet the
// next time, and can still log a missing clip, giving 6.
bool AudioSource::canPlay(const AudioClip& c) {
  auto report = [this](uint8_t problem) {
    const bool first = !(reported_ & problem);
    reported_ |= problem;
    return first;
  };
  // Another component of the object may ask before this one has woken (a car's controller
  // starting its engine note as the object comes on).
  if (!audio_) audio_ = world().system<Audio>();
  if (!audio_) {
    if (report(kNoService))
      log::error("object '{}': the world has no audio service; its AudioSource is silent",
                 gameObject().path());
    return false;
  }
  if (!isActiveAndEnabled()) {
    if (report(kDisabled)) log::warn("object '{}': a disabled AudioSource cannot play", gameObject().path());
    return false;
  }
  if (c.empty()) {
    if (report(kNoClip))
      log::error("object '{}': the AudioSource was asked to play without a clip", gameObject().path());
    return false;
  }
  return true;
}

void AudioSource::play() {
  if (!canPlay(clip)) return;
  if (voice_ && audio_->isPaused(voice_)) return audio_->setPaused(*this, false);
  const AudioClipInfo* info = audio_->clip(clip.name);
  // Looked up before the old voice is stopped, so an unknown name leaves the current sound
  // playing.
  if (!info) return;
  if (voice_) audio_->stop(voice_);
  voice_ = audio_->start(*this, *info, 1, false);
}

void AudioSource::stop() {
  if (audio_) audio_->stopAll(*this);
  voice_ = 0;
}

void AudioSource::pause() {
  // voice_ is kept so that play can find the paused voice and resume it.
  if (audio_) audio_->setPaused(*this, true);
}

float AudioSource::rolloffAt(float distance) const {
  // A minDistance of 0 or less would make every distance infinitely far.
  const float near = std::max(minDistance, 0.01f);
  if (distance <= near) return 1;
  const float far = std::max(maxDistance, near);
  // With distances 1 and 5, 3 m gives 1 - 2/4 = 0.5 when Linear and 1/3 when Logarithmic. A far
  // limit no greater than near means silence at once in Linear, avoiding a division by zero.
  if (rolloffMode == AudioRolloffMode::Linear)
    return far <= near ? 0.0f : std::max(0.0f, 1 - (distance - near) / (far - near));
  return near / std::min(distance, far);
}

bool AudioSource::isPlaying() const { return voice_ && audio_->isSounding(voice_); }

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  if (!canPlay(c)) return;
  if (const AudioClipInfo* info = audio_->clip(c.name)) audio_->start(*this, *info, volumeScale, true);
}

}  // namespace sd
