#include "platform/audio/audio_clip.hpp"

#include "platform/core/log.hpp"

namespace sd {

namespace {
constexpr float kLongestClip = 600;  // seconds: ten minutes, longer than any tune or loop
}  // namespace

bool Codec<AudioClip>::read(const Json& j, AudioClip& clip, ReadContext&) {
  if (j.is_null()) return clip = {}, true;
  if (!j.is_string()) return false;
  clip = AudioClip{j.get<std::string>()};
  return true;
}

void Codec<AudioClip>::write(const AudioClip& clip, Json& out, WriteContext&) {
  out = clip.empty() ? Json(nullptr) : Json(clip.name);
}

void AudioClipLibrary::load(const Json& doc, const std::string& file) {
  if (!doc.is_object()) {
    log::error("{}: expected {{\"clip name\": seconds or {{\"length\": seconds, \"file\": path}}}}", file);
    return;
  }
  for (const auto& [name, entry] : doc.items()) {
    AudioClipInfo info{name, 0, name + ".wav"};
    const Json* length = entry.is_object() && entry.contains("length") ? &entry["length"] : &entry;
    // The window synthesises a clip's samples for its whole length at once, so a length that
    // is not a sound's (a day, or a number past the float range) must not reach it.
    if (!length->is_number() || !(length->get<float>() > 0) || length->get<float>() > kLongestClip) {
      log::error("{}: clip '{}' needs a positive length in seconds, at most {}; skipped", file, name,
                 kLongestClip);
      continue;
    }
    info.length = length->get<float>();
    if (entry.is_object() && entry.contains("file")) {
      if (!entry["file"].is_string()) {
        log::error("{}: clip '{}': \"file\" must be a path; skipped", file, name);
        continue;
      }
      info.file = entry["file"].get<std::string>();
    }
    clips_.insert_or_assign(name, std::move(info));
  }
}

const AudioClipInfo* AudioClipLibrary::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace sd
