/*
 * While enabled, offers its object's transform to the audio service as the place sounds are heard
 * from; without a service it does nothing.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"

namespace sd {

void AudioListener::describe(Describer<AudioListener>&) {}
SD_REGISTER_COMPONENT(AudioListener);

void AudioListener::awake() { audio_ = world().system<Audio>(); }

void AudioListener::onEnable() {
  if (audio_) audio_->addListener(*this);
}

void AudioListener::onDisable() {
  if (audio_) audio_->removeListener(*this);
}

}  // namespace sd
