#pragma once
// A clip is a named span of time: this engine animates no meshes, so what the game observes
// is which clip plays, for how long, and where in it the playback is.
//
// In content a clip is either its name ("Jump", a reference to a clip defined elsewhere, as
// the clip fields of game components hold it) or a definition
// {"name": "Jump", "length": 0.8, "loop": false}.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0 in a reference by name
  bool loop = false;

  bool empty() const { return name.empty(); }
};

template <>
struct Codec<AnimationClip> {
  static bool read(const Json& j, AnimationClip& clip, ReadContext& ctx);
  static void write(const AnimationClip& clip, Json& out, WriteContext& ctx);
};

// Reads a clip definition; logs (naming `where`) and returns false when it has no name or no
// positive length.
bool readClipDefinition(const Json& j, AnimationClip& clip, std::string_view where);

}  // namespace sd
