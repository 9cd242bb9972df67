/*
 * Turns settings.json into a Settings value and back, and puts that value to work on a world.
 * Loading starts from the defaults and overwrites them key by key, so one faulty entry does not
 * lose the rest; ranges are checked once everything is read. Applying touches the input map and
 * the audio volumes only, leaving the window and shadow values for others to read.
 */
#include "app/settings.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

using nlohmann::json;

int Settings::shadowMapSize() const {
  // The field is public and can hold any number here: 5 gives 4096, -2 gives 0.
  switch (std::clamp(shadowQuality, 0, 3)) {
    case 0:
      return 0;
    case 1:
      return 1024;
    case 3:
      return 4096;
    default:
      return 2048;
  }
}

std::filesystem::path Settings::fileIn(const std::filesystem::path& dataFolder) {
  return dataFolder / "settings.json";
}

namespace {

// Reads `key` of `j` into `out` when it holds that kind; says which keys did not.
template <class T>
void read(const json& j, const char* key, T& out, std::vector<std::string>& bad) {
  // An absent key is no fault: the default stays and nothing is logged.
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    T v = it->get<T>();
    out = v;
  } catch (const json::exception&) {
    bad.emplace_back(key);
  }
}

bool keyList(const json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  // Gathered aside, so one element that is not text rejects the whole list and leaves out
  // untouched.
  std::vector<std::string> keys;
  for (const auto& k : j) {
    if (!k.is_string()) return false;
    keys.push_back(k.get<std::string>());
  }
  out = std::move(keys);
  return true;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
  Settings s;
  std::ifstream in(file);
  if (!in) {
    log::info("{}: no settings yet; the defaults apply", file.string());
    return s;
  }
  // With exceptions off, broken text yields a discarded value; that is not an object, so it ends
  // in the check below just as a valid array would.
  const json j = json::parse(in, nullptr, false);
  if (!j.is_object()) {
    log::warn("{}: not a settings file (broken JSON); the defaults apply and the file stays as it is",
              file.string());
    return s;
  }
  std::vector<std::string> bad;
  if (auto w = j.find("window"); w != j.end() && w->is_object()) {
    read(*w, "width", s.width, bad);
    read(*w, "height", s.height, bad);
    read(*w, "fullscreen", s.fullscreen, bad);
    read(*w, "vsync", s.vsync, bad);
  }
  read(j, "shadowQuality", s.shadowQuality, bad);
  read(j, "musicVolume", s.musicVolume, bad);
  read(j, "effectsVolume", s.effectsVolume, bad);
  if (auto b = j.find("buttons"); b != j.end() && b->is_object())
    for (const auto& [name, keys] : b->items()) {
      std::vector<std::string> list;
      if (keyList(keys, list))
        s.buttons[name] = std::move(list);
      else
        bad.push_back("buttons." + name);
    }
  if (auto a = j.find("axes"); a != j.end() && a->is_object())
    for (const auto& [name, axis] : a->items()) {
      // An absent side counts as an empty list; a side of the wrong kind rejects the whole axis.
      InputMap::Axis ax;
      if (axis.is_object() && keyList(axis.value("positive", json::array()), ax.positive) &&
          keyList(axis.value("negative", json::array()), ax.negative))
        s.axes[name] = std::move(ax);
      else
        bad.push_back("axes." + name);
    }
  // Sizes a window can have; volumes as fractions.
  if (s.width < 320 || s.width > 7680 || s.height < 240 || s.height > 4320) {
    // Width and height fall back together: 200 by 1080 becomes 1280 by 720, not 1280 by 1080.
    bad.emplace_back("window size");
    s.width = Settings{}.width;
    s.height = Settings{}.height;
  }
  // Pulled into range without a log line: quality 9 becomes 3, volume -0.5 becomes 0.
  s.shadowQuality = std::clamp(s.shadowQuality, 0, 3);
  s.musicVolume = std::clamp(s.musicVolume, 0.0f, 1.0f);
  s.effectsVolume = std::clamp(s.effectsVolume, 0.0f, 1.0f);
  if (!bad.empty()) {
    std::string names;
    for (const std::string& b : bad) names += (names.empty() ? "" : ", ") + b;
    log::warn("{}: {} could not be read; the defaults stand for them", file.string(), names);
  }
  return s;
}

bool Settings::save(const std::filesystem::path& file) const {
  json j;
  j["window"] = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}, {"vsync", vsync}};
  j["shadowQuality"] = shadowQuality;
  j["musicVolume"] = musicVolume;
  j["effectsVolume"] = effectsVolume;
  j["buttons"] = json::object();
  for (const auto& [name, keys] : buttons) j["buttons"][name] = keys;
  j["axes"] = json::object();
  for (const auto& [name, a] : axes) j["axes"][name] = {{"positive", a.positive}, {"negative", a.negative}};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".partial";
  {
    // The inner block closes the stream before the rename, and the flush brings write errors out
    // while the old settings file is still in place.
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(1) << '\n';
    if (!out.flush()) {
      log::warn("{}: the settings cannot be written", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    log::warn("{}: the settings cannot be written ({})", file.string(), ec.message());
    return false;
  }
  return true;
}

void Settings::applyTo(World& world) const {
  // Edits a copy of the map: names the settings lack keep their bindings, while a listed name
  // replaces its entry whole, even with an empty list.
  InputMap map = world.input().map();
  for (const auto& [name, keys] : buttons) map.buttons[name] = keys;
  for (const auto& [name, a] : axes) map.axes[name] = a;
  world.input().setMap(std::move(map));
  if (auto* audio = world.system<Audio>()) audio->setVolumes(musicVolume, effectsVolume);
}

}  // namespace sd
