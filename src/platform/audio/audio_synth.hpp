#pragma once
// The game's sounds, made by our own code: footsteps, punches and hits, shots, explosions, the
// car engine's loop, UI clicks, coins, the success and failure jingles, the menu tune and the
// city's ambience. A clip of content/audio/clips.json without a file of its own sounds like
// the kind its name says ("footstepLeft" steps, "gunShot" shoots, "engineLoop" drives).
// The same name and length always give the same samples.
#include <string_view>
#include <vector>

namespace sd {

inline constexpr int kSynthRate = 44100;  // samples a second, mono

enum class SynthKind {
  None,
  Footstep,
  Punch,
  Hit,
  Shot,
  Explosion,
  Engine,
  Click,
  Coin,
  Success,
  Failure,
  Tune,
  Ambience
};

// By the words in the clip's name; None when it names none of them.
SynthKind synthKindFor(std::string_view clipName);

// `seconds` of the kind's sound, peak below 1; a looping kind (engine, tune, ambience) ends
// where it starts so it repeats without a click.
std::vector<float> synthesize(SynthKind kind, float seconds);

}  // namespace sd
