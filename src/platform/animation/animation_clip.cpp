/*
 * Converts clips between content JSON and memory. The codec serves component fields, where a clip
 * may be null, a bare name or an object; readClipDefinition is stricter and accepts only an object
 * with a positive length.
 */
#include "platform/animation/animation_clip.hpp"

#include "platform/core/log.hpp"

namespace sd {

bool Codec<AnimationClip>::read(const Json& j, AnimationClip& clip, ReadContext& ctx) {
  if (j.is_null()) return clip = {}, true;
  if (j.is_string()) return clip = AnimationClip{j.get<std::string>()}, true;
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return false;
  // Built in a local, so a failure further down leaves the caller's clip as it was.
  AnimationClip c{j["name"].get<std::string>()};
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<float>() < 0) {
      ctx.fail("", "clip '" + c.name + "' needs a length of zero or more seconds");
      return false;
    }
    c.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return false;
    c.loop = j["loop"].get<bool>();
  }
  clip = std::move(c);
  return true;
}

void Codec<AnimationClip>::write(const AnimationClip& clip, Json& out, WriteContext&) {
  if (clip.empty())
    out = nullptr;
  else if (clip.length == 0 && !clip.loop)
    out = clip.name;
  else
    out = {{"name", clip.name}, {"length", clip.length}, {"loop", clip.loop}};
}

bool readClipDefinition(const Json& j, AnimationClip& clip, std::string_view where) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    log::error("{}: a clip needs {{\"name\": ..., \"length\": seconds}}; got {}", where,
               j.dump().substr(0, 60));
    return false;
  }
  // The name is stored before the other checks, so after a false return the caller must discard
  // the clip.
  clip.name = j["name"].get<std::string>();
  if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() <= 0) {
    log::error("{}: clip '{}' needs a positive length in seconds", where, clip.name);
    return false;
  }
  if (j.contains("loop") && !j["loop"].is_boolean()) {
    log::error("{}: clip '{}': \"loop\" must be true or false", where, clip.name);
    return false;
  }
  clip.length = j["length"].get<float>();
  clip.loop = j.contains("loop") && j["loop"].get<bool>();
  return true;
}

}  // namespace sd
