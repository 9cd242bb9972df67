#pragma once
// Audio clips. A clip field of a component holds only the clip's name; what the clip is (its
// length, its sound file) is content/audio/clips.json, read by the audio service.
#include <string>
#include <string_view>

#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"

namespace sd {

struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
};

// In scene files: the clip's name, or null for none.
template <>
struct Codec<AudioClip> {
  static bool read(const Json& j, AudioClip& clip, ReadContext& ctx);
  static void write(const AudioClip& clip, Json& out, WriteContext& ctx);
};

struct AudioClipInfo {
  std::string name;
  float length = 0;  // seconds, positive
  std::string file;  // relative to content/audio/
};

// The clips of content/audio/clips.json (format in content/audio/README.md).
class AudioClipLibrary {
 public:
  // Adds the clips of `doc`; each bad entry logs one line naming `file` and is skipped.
  void load(const Json& doc, const std::string& file);
  const AudioClipInfo* find(std::string_view name) const;

 private:
  StringMap<AudioClipInfo> clips_;
};

}  // namespace sd
