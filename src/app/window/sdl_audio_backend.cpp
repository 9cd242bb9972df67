/*
 * Mixes the playing voices into float stereo whenever SDL asks for another buffer. Starting a
 * voice finds or makes its clip's samples on the calling thread, then adds the voice to the list
 * that the callback reads. That list is changed only under the device lock. Voices point at sample
 * vectors which the clip cache owns and does not drop before the backend goes, so the pointers
 * hold even when the cache grows.
 */
#include "app/window/sdl_audio_backend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_synth.hpp"
#include "platform/core/log.hpp"

namespace sd {
namespace {

// Mono float samples of a WAV file at `rate`; empty when it cannot be read.
std::vector<float> loadWav(const std::filesystem::path& file, int rate) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) return {};
  SDL_AudioCVT cvt;
  std::vector<float> out;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, rate) >= 0) {
    // The conversion works in place and may grow the data on the way, so the buffer is len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
      // After a conversion the valid length is len_cvt; with none needed, the loaded bytes already
      // are mono floats at this rate.
      const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
      out.resize(static_cast<size_t>(bytes) / sizeof(float));
      std::copy_n(reinterpret_cast<const float*>(buffer.data()), out.size(), out.begin());
    }
  }
  SDL_FreeWAV(data);
  return out;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::filesystem::path audioFolder) : folder_(std::move(audioFolder)) {
  // Up to 64 voices can be added without reallocating while the callback waits for the lock.
  voices_.reserve(64);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::filesystem::path audioFolder, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  auto b = std::make_unique<SdlAudioBackend>(std::move(audioFolder));
  SDL_AudioSpec want{}, have{};
  want.freq = kSynthRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms a buffer
  want.callback = &SdlAudioBackend::callback;
  want.userdata = b.get();
  // Only the frequency may differ from the request, so mix() can count on float stereo.
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (b->device_ == 0) {
    why = SDL_GetError();
    // Undone here because the destructor quits the subsystem only when a device was opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->rate_ = have.freq;
  // A device opens paused; it starts only now, once rate_ is set.
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) {
    // Closing ends the callback before the voices and samples it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}
void SdlAudioBackend::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

// Cached by the clip's address, so a clip must stay at one address. Empty results are cached too,
// so a missing sound is looked up and warned about once.
const std::vector<float>* SdlAudioBackend::samplesOf(const AudioClipInfo& clip) {
  if (auto it = clips_.find(&clip); it != clips_.end()) return it->second.get();
  auto samples = std::make_unique<std::vector<float>>();
  const std::filesystem::path file = folder_ / (clip.file.empty() ? clip.name + ".wav" : clip.file);
  if (std::filesystem::exists(file)) *samples = loadWav(file, rate_);
  if (samples->empty()) {
    const SynthKind kind = synthKindFor(clip.name);
    if (kind != SynthKind::None) {
      *samples = synthesize(kind, clip.length);
      if (rate_ != kSynthRate) {  // the device took another rate: resample, nearest sample
        std::vector<float> r(static_cast<size_t>(static_cast<double>(samples->size()) * rate_ / kSynthRate));
        // Integer division picks the source sample: at twice the synthesiser's rate, outputs 0 to
        // 3 read samples 0, 0, 1, 1.
        for (size_t i = 0; i < r.size(); ++i) r[i] = (*samples)[i * kSynthRate / static_cast<size_t>(rate_)];
        *samples = std::move(r);
      }
    } else {
      log::warn("audio clip '{}': no file {} and no sound of ours by that name; it plays silently", clip.name,
                file.string());
    }
  }
  return clips_.emplace(&clip, std::move(samples)).first->second.get();
}

SdlAudioBackend::Voice* SdlAudioBackend::find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void SdlAudioBackend::startVoice(const VoiceStart& start) {
  // Samples are loaded before the lock is taken, so reading a file does not hold up the callback.
  const std::vector<float>* samples = start.clip ? samplesOf(*start.clip) : nullptr;
  if (!samples || samples->empty()) return;
  lock();
  voices_.push_back(Voice{start.id, samples, 0, start.gain, start.pitch, std::clamp(start.pan, -1.0f, 1.0f),
                          false, start.loop});
  unlock();
}

// An id with no voice, such as one whose clip was silent, changes nothing here or in the setters
// below.
void SdlAudioBackend::stopVoice(VoiceId id) {
  lock();
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  unlock();
}

void SdlAudioBackend::setVoiceGain(VoiceId id, float gain) {
  lock();
  if (Voice* v = find(id)) v->gain = gain;
  unlock();
}

void SdlAudioBackend::setVoicePaused(VoiceId id, bool paused) {
  lock();
  if (Voice* v = find(id)) v->paused = paused;
  unlock();
}

void SdlAudioBackend::setVoicePitch(VoiceId id, float pitch) {
  lock();
  // Bounds the step through the samples to between 0.1 and 4 per output frame.
  if (Voice* v = find(id)) v->pitch = std::clamp(pitch, 0.1f, 4.0f);
  unlock();
}

void SdlAudioBackend::setVoicePan(VoiceId id, float pan) {
  lock();
  if (Voice* v = find(id)) v->pan = std::clamp(pan, -1.0f, 1.0f);
  unlock();
}

void SdlAudioBackend::mix(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  for (Voice& v : voices_) {
    if (v.paused || v.gain <= 0) continue;
    const auto n = static_cast<double>(v.samples->size());
    // Pan 0.5 gives left half the gain and right all of it; pan -1 silences the right.
    const float left = v.gain * std::min(1.0f, 1 - v.pan), right = v.gain * std::min(1.0f, 1 + v.pan);
    for (int f = 0; f < frames; ++f) {
      if (v.position >= n) {
        if (!v.loop) break;  // the game stops it when its time is up
        // Keeps the overshoot so loops stay in time: position 101.5 in a clip of 100 becomes 1.5.
        v.position = std::fmod(v.position, n);
      }
      const float s = (*v.samples)[static_cast<size_t>(v.position)];
      out[f * 2] += s * left;
      out[f * 2 + 1] += s * right;
      v.position += v.pitch;
    }
  }
  // Many voices at once must not wrap: a soft limit above three quarters.
  for (int i = 0; i < frames * 2; ++i) {
    // Values up to 0.75 pass unchanged; above that tanh bends them towards 1, so a sum of 1.0
    // comes out near 0.94.
    const float s = out[i];
    if (std::fabs(s) > 0.75f)
      out[i] = std::copysign(0.75f + 0.25f * std::tanh((std::fabs(s) - 0.75f) * 4), s);
  }
}

// A stereo frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
void SdlAudioBackend::callback(void* self, Uint8* stream, int bytes) {
  // SDL holds the device's lock while it calls back.
  static_cast<SdlAudioBackend*>(self)->mix(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace sd
