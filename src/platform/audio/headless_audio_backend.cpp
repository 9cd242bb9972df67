/*
 * Stands in for a sound device by logging each start and keeping a list of live voices. Starting a
 * voice adds to both lists; stopping removes it from the live one only, so a record's index stays
 * valid. Setters change the live voice, while its record keeps the values of the start, and an
 * unknown id is ignored.
 */
#include "platform/audio/headless_audio_backend.hpp"

#include <algorithm>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/game_object.hpp"

namespace sd {

namespace {
// A level's sounds fit before the record first grows.
constexpr size_t kPlaysReserved = 1024;
}  // namespace

HeadlessAudioBackend::HeadlessAudioBackend(const Time& time) : time_(time) { plays_.reserve(kPlaysReserved); }

std::string_view HeadlessAudioBackend::kept(std::string_view name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(name).first;
  // The view points at the stored string, not at the argument, which may be the scratch buffer
  // that the next start overwrites.
  return *it;
}

void HeadlessAudioBackend::startVoice(const VoiceStart& v) {
  // appendPath adds to what is there, so the last path has to go first. A missing source or clip
  // is recorded under an empty name.
  pathScratch_.clear();
  if (v.source) v.source->appendPath(pathScratch_);
  const std::string_view source = kept(pathScratch_);
  const std::string_view clip = kept(v.clip ? std::string_view(v.clip->name) : std::string_view());
  plays_.push_back(AudioPlayRecord{source, clip, v.gain, v.oneShot, v.loop, time_.frameCount, time_.time});
  // The index is that of the record just pushed, so this has to follow the push_back.
  voices_.push_back(Voice{v.id, plays_.size() - 1, v.gain, v.pan, v.pitch, false});
}

void HeadlessAudioBackend::stopVoice(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void HeadlessAudioBackend::setVoiceGain(VoiceId id, float gain) {
  if (Voice* v = find(id)) v->gain = gain;
}

void HeadlessAudioBackend::setVoicePaused(VoiceId id, bool paused) {
  if (Voice* v = find(id)) v->paused = paused;
}

void HeadlessAudioBackend::setVoicePitch(VoiceId id, float pitch) {
  if (Voice* v = find(id)) v->pitch = pitch;
}

void HeadlessAudioBackend::setVoicePan(VoiceId id, float pan) {
  if (Voice* v = find(id)) v->pan = pan;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::find(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  return it == voices_.end() ? nullptr : &*it;
}

// Searches by play index instead of looking into the records, so an index out of range gives null
// too. The pointer holds only until a voice starts or stops.
const HeadlessAudioBackend::Voice* HeadlessAudioBackend::voiceOf(size_t play) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [play](const Voice& v) { return v.play == play; });
  return it == voices_.end() ? nullptr : &*it;
}

}  // namespace sd
