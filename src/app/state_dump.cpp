#include "app/state_dump.hpp"

#include "platform/audio/audio.hpp"
#include "platform/audio/headless_audio_backend.hpp"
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
                       {"tag", o->tag},
                       {"active", o->activeSelf()},
                       {"activeInHierarchy", o->activeInHierarchy()},
                       {"position", {p.x, p.y, p.z}},
                       {"components", std::move(comps)}});
  }
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace sd
