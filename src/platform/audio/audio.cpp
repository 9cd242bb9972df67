/*
 * Keeps a list of voices and mirrors it into a backend that only hears about starts, stops and
 * changes. Sources call start, stop and setPaused, which edit the list and the backend together;
 * frameUpdate then moves each voice along its clip, ends the finished ones and sends whatever
 * gain, pan or pitch differs from the value last sent. Listeners supply the place that gain and
 * pan are worked out from. Voices point at their source without owning it, so a source must call
 * stopAll before it goes away.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace sd {

Audio::Audio(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world),
      backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>(world.time())) {
  voices_.reserve(64);
  listeners_.reserve(8);
}

Audio::~Audio() = default;

// The voice list outlives the swap: ids, gains and positions stay, so sources keep valid ids and
// frameUpdate goes on comparing with what the new backend was given.
void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  for (const Voice& v : voices_) backend_->stopVoice(v.id);
  backend_ = std::move(backend);
  for (const Voice& v : voices_) {
    backend_->startVoice(startOf(v));
    if (v.paused || listenerPaused()) backend_->setVoicePaused(v.id, true);
  }
}

const HeadlessAudioBackend* Audio::recording() const {
  return dynamic_cast<const HeadlessAudioBackend*>(backend_.get());
}

const AudioClipInfo* Audio::clip(std::string_view name) {
  if (!libraryLoaded_) {
    // Set before the read, so a missing document is looked for once and not at every lookup. The
    // library is not changed after this, and voices keep pointers to its entries.
    libraryLoaded_ = true;
    if (const Json* doc = world_.content().document("audio/clips.json"))
      library_.load(*doc, (world_.content().root() / "audio/clips.json").string());
  }
  const AudioClipInfo* info = library_.find(name);
  if (!info && reportedClips_.emplace(name).second)
    log::error("audio clip '{}' is not in {}; it does not play", name,
               (world_.content().root() / "audio/clips.json").string());
  return info;
}

// --- listener --------------------------------------------------------------------------------

void Audio::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::setVolumes(float music, float effects) {
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

// Each reason is one bit, so they lift independently: with Background and Menu both held holds_ is
// 3, and releasing Background leaves 2, still paused, with nothing sent. Voices paused by their
// own source are passed over, as they must stay paused when the last hold lifts.
void Audio::setListenerPaused(bool paused, Hold why) {
  const bool before = listenerPaused();
  const auto bit = static_cast<uint8_t>(why);
  holds_ = static_cast<uint8_t>(paused ? holds_ | bit : holds_ & ~bit);
  if (listenerPaused() == before) return;
  for (const Voice& v : voices_)
    if (!v.paused) backend_->setVoicePaused(v.id, !before);
}

// --- voices ----------------------------------------------------------------------------------

void Audio::addListener(const AudioListener& listener) {
  // Removed first so that adding a listener again moves it to the back, the place followListener
  // reads, without a duplicate.
  removeListener(listener);
  listeners_.push_back(&listener);
  followListener();
}

void Audio::removeListener(const AudioListener& listener) { std::erase(listeners_, &listener); }

void Audio::followListener() {
  // With no listener left, place_ keeps its last value.
  if (listeners_.empty()) return;
  const Transform& t = listeners_.back()->transform();
  place_.position = t.position();
  place_.right = t.right();
  place_.known = true;
}

Audio::Heard Audio::heardOf(const Voice& v) const {
  const AudioSource& s = *v.source;
  if (s.mute) return {0, 0};
  // Source volume and one-shot scale are clamped as one product, so volume 0.5 at scale 2 is full
  // gain. A one-shot of a looping source counts as an effect, since loops() is false for it.
  float gain = std::clamp(s.volume * v.volumeScale, 0.0f, 1.0f) * listenerVolume_ *
               (loops(v) ? musicVolume_ : effectsVolume_);
  float pan = 0;
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0 && place_.known) {
    const Vec3 away = s.transform().position() - place_.position;
    const float distance = away.length();
    // Only the blended share fades: blend 0.5 with a rolloff of 0.2 keeps 0.5 + 0.1 = 0.6 of the
    // gain.
    gain *= 1 - blend + blend * s.rolloffAt(distance);
    // Straight ahead, behind or on top of the listener is centred; fully to one side is that
    // speaker alone.
    if (distance > 1e-3f) pan = blend * std::clamp(dot(away, place_.right) / distance, -1.0f, 1.0f);
  }
  return {gain, pan};
}

bool Audio::loops(const Voice& v) const { return !v.oneShot && v.source->loop; }

VoiceStart Audio::startOf(const Voice& v) const {
  return VoiceStart{v.id, v.clip, &v.source->gameObject(), v.gain, loops(v), v.oneShot, v.pitch, v.pan};
}

VoiceId Audio::start(const AudioSource& source, const AudioClipInfo& clip, float volumeScale, bool oneShot) {
  Voice& v = voices_.emplace_back(
      Voice{nextVoice_++, &source, &clip, volumeScale, 0, 0, oneShot, false, source.pitch, 0});
  // The place is refreshed before the first gain is computed, so a sound started between frames
  // does not begin at a stale volume or pan.
  followListener();
  const Heard heard = heardOf(v);
  v.gain = heard.gain;
  v.pan = heard.pan;
  backend_->startVoice(startOf(v));
  if (listenerPaused()) backend_->setVoicePaused(v.id, true);
  return v.id;
}

void Audio::stop(VoiceId id) {
  const size_t before = voices_.size();
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  if (voices_.size() != before) backend_->stopVoice(id);
}

void Audio::stopAll(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &source) return false;
    backend_->stopVoice(v.id);
    return true;
  });
}

void Audio::setPaused(const AudioSource& source, bool paused) {
  for (Voice& v : voices_)
    if (v.source == &source && v.paused != paused) {
      v.paused = paused;
      // Under a hold the backend already has the voice paused, so only the flag changes;
      // setListenerPaused reads it when the hold ends.
      if (!listenerPaused()) backend_->setVoicePaused(v.id, paused);
    }
}

const Audio::Voice* Audio::find(VoiceId id) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  return it == voices_.end() ? nullptr : &*it;
}

bool Audio::isSounding(VoiceId id) const {
  const Voice* v = find(id);
  // A listener hold does not count here: a voice silenced only by the menu still reports as
  // sounding.
  return v && !v->paused;
}

bool Audio::isPaused(VoiceId id) const {
  const Voice* v = find(id);
  return v && v->paused;
}

void Audio::frameUpdate(float) {
  const float dt = listenerPaused() ? 0.0f : world_.time().unscaledDeltaTime;
  followListener();
  std::erase_if(voices_, [&](Voice& v) {
    if (!v.paused) v.position += dt;
    if (v.position >= v.clip->length) {
      if (!loops(v)) {
        backend_->stopVoice(v.id);
        return true;
      }
      // The remainder, not zero, keeps the loop in time: 2.3 s into a 2 s clip becomes 0.3, and a
      // frame longer than the clip still lands inside it.
      v.position = std::fmod(v.position, v.clip->length);
    }
    const Heard heard = heardOf(v);
    if (heard.gain != v.gain) {
      v.gain = heard.gain;
      backend_->setVoiceGain(v.id, v.gain);
    }
    if (heard.pan != v.pan) {
      v.pan = heard.pan;
      backend_->setVoicePan(v.id, v.pan);
    }
    if (v.source->pitch != v.pitch) {
      v.pitch = v.source->pitch;
      backend_->setVoicePitch(v.id, v.pitch);
    }
    return false;
  });
}

}  // namespace sd
