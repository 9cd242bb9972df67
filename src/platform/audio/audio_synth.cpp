/*
 * Picks a sound kind from the words in a clip's name and renders that kind as mono samples from
 * formulas. One loop computes each sample from its time, a noise value and two filter states that
 * carry over from sample to sample. The end fades, the trimming of looping kinds and the peak
 * limit then follow in that order: the crossfade reads the tail that trimming removes, and the
 * limit has to measure the finished samples. All state is local to a call, and the noise seed
 * depends on the kind alone.
 */
#include "platform/audio/audio_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/text.hpp"

namespace sd {
namespace {

constexpr float kTau = 6.2831853f;

// A small deterministic noise source (no shared random state).
struct Noise {
  uint32_t s;
  float next() {
    // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^23 gives 0 up
    // to just under 2, so the result lies in [-1, 1).
    return static_cast<float>(s >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
};

// Rises linearly to 1 at `attack`, then falls exponentially: after each further `decay` seconds
// about 37% of the level is left. Both branches meet at 1, so the change from one to the other
// makes no step.
float envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// One note of a soft square-ish voice.
float note(float t, float freq) {
  // The weights add up to 0.9, so a note stays within -0.9..0.9 before its envelope.
  return std::sin(kTau * freq * t) * 0.7f + std::sin(kTau * freq * 2 * t) * 0.2f;
}

}  // namespace

SynthKind synthKindFor(std::string_view n) {
  struct Row {
    SynthKind kind;
    std::initializer_list<std::string_view> words;
  };
  // Earlier rows win: "engineExplosion" explodes, "punchHit" punches.
  const Row rows[] = {
      {SynthKind::Explosion, {"explo", "blast", "burst", "boom"}},
      {SynthKind::Shot, {"shot", "shoot", "gun", "fire", "bullet"}},
      {SynthKind::Punch, {"punch", "kick", "melee", "swing", "attack"}},
      {SynthKind::Hit, {"hit", "hurt", "damage", "impact"}},
      {SynthKind::Footstep, {"step", "foot", "walk"}},
      {SynthKind::Engine, {"engine", "motor", "car", "bike"}},
      {SynthKind::Coin, {"coin", "star", "reward", "cash"}},
      {SynthKind::Success, {"success", "win", "complete", "celebrat"}},
      {SynthKind::Failure, {"fail", "over", "lose"}},
      {SynthKind::Tune, {"menu", "tune", "music", "theme"}},
      {SynthKind::Ambience, {"ambience", "ambient", "city", "street"}},
      {SynthKind::Click, {"click", "button", "tap", "ui"}},
  };
  // The first row with a matching word decides, so "carHit" is a Hit although Engine's "car"
  // matches too. A new word has to be checked against the rows above it.
  for (const Row& r : rows)
    for (std::string_view w : r.words)
      if (containsNoCase(n, w)) return r.kind;
  return SynthKind::None;
}

std::vector<float> synthesize(SynthKind kind, float seconds) {
  // Even a zero or negative length yields a hundredth of a second, about 441 samples, so the
  // buffer is never empty.
  const size_t count = static_cast<size_t>(std::max(seconds, 0.01f) * kSynthRate);
  std::vector<float> out(count, 0.0f);
  // Multiplying by an odd constant gives each kind its own seed, and the + 1 keeps kind 0 from
  // starting at zero.
  Noise noise{static_cast<uint32_t>(kind) * 2654435761u + 1};
  // Each step moves the filter a fraction of the way to its input: the smaller the fraction, the
  // duller the sound. They live outside the loop because each sample continues from the last.
  float low = 0, low2 = 0;  // one-pole filters
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    const float w = noise.next();
    float v = 0;
    switch (kind) {
      case SynthKind::None:
        break;
      case SynthKind::Footstep:  // a dull scuff: filtered noise, fast decay
        low += (w - low) * 0.08f;
        // A factor of 0.08 leaves about a fifth of the noise's level, which the 2.5 raises again.
        v = low * envelope(t, 0.003f, 0.035f) * 2.5f;
        break;
      case SynthKind::Punch:  // a thump with a slap on top
        // The phase is 110t - 60t², so the pitch heard is its derivative, 110 - 120t: it starts at
        // 110 Hz and has dropped to about 103 Hz after 0.06 s.
        v = std::sin(kTau * (110 - 60 * t) * t) * envelope(t, 0.002f, 0.06f) +
            w * envelope(t, 0.001f, 0.015f) * 0.5f;
        break;
      case SynthKind::Hit:
        low += (w - low) * 0.3f;
        v = (low * 0.8f + std::sin(kTau * 180 * t) * 0.4f) * envelope(t, 0.002f, 0.09f);
        break;
      case SynthKind::Shot:  // a crack and a short tail
        low += (w - low) * 0.5f;
        v = (w * envelope(t, 0.0005f, 0.01f) + low * envelope(t, 0.001f, 0.12f) * 0.6f);
        break;
      case SynthKind::Explosion:  // a low rumble under noise, long decay
        low += (w - low) * 0.04f;
        // Filtering the filtered noise once more leaves only its slowest movement, the rumble.
        low2 += (low - low2) * 0.05f;
        v = (low * 2.5f + low2 * 4 + std::sin(kTau * 45 * t) * 0.3f) * envelope(t, 0.005f, 0.5f);
        break;
      case SynthKind::Engine: {  // harmonics of the firing rate; whole cycles, so it loops
        // For 1.05 seconds, 38 * 1.05 = 39.9 rounds to 40 cycles, which makes 38.1 Hz.
        const float f = std::round(38 * seconds) / seconds;
        v = (std::sin(kTau * f * t) * 0.5f + std::sin(kTau * 2 * f * t) * 0.3f +
             std::sin(kTau * 3 * f * t) * 0.15f) *
            (0.8f + 0.2f * std::sin(kTau * std::round(4 * seconds) / seconds * t));
        low += (w - low) * 0.1f;
        v += low * 0.15f;
        break;
      }
      case SynthKind::Click:
        v = std::sin(kTau * 1800 * t) * envelope(t, 0.0005f, 0.01f);
        break;
      case SynthKind::Coin: {  // two bright notes
        const float f = t < 0.08f ? 988 : 1319;
        // The envelope's clock starts again with the second note, giving it an attack of its own:
        // t = 0.1 is 0.02 s into that note.
        v = note(t, f) * envelope(t < 0.08f ? t : t - 0.08f, 0.002f, 0.15f) * 0.6f;
        break;
      }
      case SynthKind::Success:
      case SynthKind::Failure: {  // four notes up, or three down
        const bool up = kind == SynthKind::Success;
        const float step = up ? 0.18f : 0.3f;
        // The cap holds the last note until the clip ends and keeps k inside its table. In
        // Success, t = 1 gives 5, capped to 3, a note that began at 0.54 s.
        const int k = std::min(static_cast<int>(t / step), up ? 3 : 2);
        static constexpr float kUp[] = {523.3f, 659.3f, 784.0f, 1046.5f}, kDown[] = {392.0f, 349.2f, 261.6f};
        v = note(t, up ? kUp[k] : kDown[k]) *
            envelope(t - static_cast<float>(k) * step, 0.005f, up ? 0.25f : 0.35f) * 0.5f;
        break;
      }
      case SynthKind::Tune: {  // a looping eight-beat melody over a bass
        static constexpr float kMelody[] = {523.3f, 659.3f, 784.0f, 659.3f, 587.3f, 698.5f, 880.0f, 784.0f};
        const float beat = seconds / 16;
        // Sixteen beats fill the clip, so the melody plays twice. In an 8 second clip a beat lasts
        // 0.5 s, and t = 4.2 gives 8, which wraps to note 0.
        const int b = static_cast<int>(t / beat) % 8;
        const float local = std::fmod(t, beat);
        const float bass = (b < 4 ? 130.8f : 146.8f);
        v = note(t, kMelody[b]) * envelope(local, 0.01f, beat * 0.6f) * 0.35f +
            std::sin(kTau * bass * t) * 0.2f;
        break;
      }
      case SynthKind::Ambience: {  // traffic's low hum and rushes, a far horn now and then
        low += (w - low) * 0.02f;
        low2 += (w - low2) * 0.2f;
        // Three whole swells fit the clip, each moving between 0.2 and 1.
        const float swell = 0.6f + 0.4f * std::sin(kTau * t / seconds * 3);
        v = low * 3 * swell + low2 * 0.05f;
        // The horn starts at every third of the clip; its half sine begins and ends at zero, so it
        // enters and leaves softly.
        const float horn = std::fmod(t, seconds / 3);
        if (horn < 0.4f) v += note(t, 415) * std::sin(3.14159f * horn / 0.4f) * 0.06f;
        break;
      }
    }
    out[i] = v;
  }
  // Loops fade across their ends so the seam does not click; the rest end in silence.
  const bool loops = kind == SynthKind::Engine || kind == SynthKind::Tune || kind == SynthKind::Ambience;
  // 882 samples, or a quarter of a shorter clip, so the head and tail used below never overlap.
  const size_t fade = std::min(count / 4, static_cast<size_t>(kSynthRate / 50));
  for (size_t i = 0; i < fade; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(fade);
    if (loops) {
      // At i = 0 this is purely out[count - fade], the sample that followed the last one kept, so
      // the repeat carries on where the end left off. The clip's own beginning then takes over.
      out[i] = out[i] * f + out[count - fade + i] * (1 - f);
    } else {
      out[count - 1 - i] *= f;
    }
  }
  // The tail now lives in the head, so a loop comes back shorter than asked: one second gives
  // 43218 samples.
  if (loops) out.resize(count - fade);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // Only loud clips are scaled: a peak of 1.8 halves every sample, while quieter clips and silence
  // stay as they are.
  if (peak > 0.9f)
    for (float& s : out) s *= 0.9f / peak;
  return out;
}

}  // namespace sd
