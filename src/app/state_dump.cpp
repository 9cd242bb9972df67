#include "app/state_dump.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_tree.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {

using nlohmann::json;

json dumpState(World& world) {
  json out;
  const Time& t = world.time();
  out["frames"] = t.frameCount;
  out["time"] = t.time;
  out["unscaledTime"] = t.unscaledTime;
  out["timeScale"] = t.timeScale;
  json scenes = json::array();
  for (Scene* s : world.scenes().openScenes()) scenes.push_back(s->name());
  out["scenes"] = scenes;
  out["activeScene"] =
      world.scenes().activeScene() ? json(world.scenes().activeScene()->name()) : json(nullptr);
  json prefs = json::object();
  for (const auto& e : world.prefs().entries())
    prefs[e.key] = e.isText ? json(e.textValue) : json(e.intValue);
  out["prefs"] = prefs;
  // What a player would have heard: every clip started, in order (runs without a device).
  if (const Audio* audio = world.system<Audio>(); audio && audio->recording()) {
    json sounds = json::array();
    for (const AudioPlayRecord& r : audio->recording()->plays())
      sounds.push_back({{"clip", r.clip}, {"source", r.source}, {"frame", r.frame}, {"volume", r.volume}});
    out["sounds"] = sounds;
    // ...and what still sounds at the end, as heard from the listener.
    json voices = json::array();
    for (const HeadlessAudioBackend::Voice& v : audio->recording()->voices()) {
      const AudioPlayRecord& r = audio->recording()->plays()[v.play];
      voices.push_back({{"clip", r.clip},
                        {"source", r.source},
                        {"gain", v.gain},
                        {"pan", v.pan},
                        {"pitch", v.pitch},
                        {"paused", v.paused}});
    }
    out["voices"] = voices;
  }
  json objects = json::array();
  WriteContext ctx(WriteContext::Mode::Dump);
  for (const auto& o : world.objects()) {
    if (o->destroyed() || !o->scene() || !o->scene()->isLoaded()) continue;
    const Vec3 p = o->transform().position();
    json comps = json::array();
    for (const auto& c : o->components()) {
      if (c->destroyed()) continue;
      comps.push_back(
          {{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", writeComponentFields(*c, ctx)}});
    }
    objects.push_back({{"path", o->path()},
                       {"tag", o->tag.name()},
                       {"active", o->activeSelf()},
                       {"activeInHierarchy", o->activeInHierarchy()},
                       {"position", {p.x, p.y, p.z}},
                       {"components", std::move(comps)}});
  }
  out["objects"] = std::move(objects);
  return out;
}

bool writeStateDump(World& world, const std::filesystem::path& file) {
  // Saved texts are the player's bytes and need not be UTF-8; they are written with U+FFFD
  // in place of what is not, rather than failing the whole dump.
  const std::string text = dumpState(world).dump(1, ' ', false, json::error_handler_t::replace) + '\n';
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) {
    log::error("{}: cannot write the state dump: {}", file.string(), std::strerror(errno));
    return false;
  }
  // The data reaches the file only at the flush or the close; each can fail on its own.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    log::error("{}: cannot write the state dump: {}", file.string(),
               std::strerror(written ? errno : writeError));
    return false;
  }
  return true;
}

}  // namespace sd
