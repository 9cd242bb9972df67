/*
 * Reads the map of named axes and buttons, and turns queued events into the input state of one
 * frame. newFrame first ends the previous frame's edges, clicks and finished touches, then applies
 * the queue in order. The queries combine that state with the map: a name is resolved to keys, and
 * the keys are looked up in the held, down or up set.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sd {

bool InputMap::load(const std::filesystem::path& file, std::string& problem) {
  std::ifstream in(file);
  if (!in) {
    problem = "input map not found";
    return false;
  }
  try {
    // read catches its own errors, so the handler below is there for text that is not valid JSON.
    return read(nlohmann::json::parse(in), problem);
  } catch (const std::exception& e) {
    problem = std::string("broken input map (") + e.what() + ")";
    return false;
  }
}

bool InputMap::read(const nlohmann::json& j, std::string& problem) {
  try {
    // Everything is built in a local map and moved in at the end, so an entry of the wrong type
    // halfway through leaves the current map untouched.
    InputMap m;
    const auto axes = j.value("axes", nlohmann::json::object());
    const auto buttons = j.value("buttons", nlohmann::json::object());
    for (const auto& [name, a] : axes.items())
      m.axes[name] = Axis{a.value("positive", std::vector<std::string>{}),
                          a.value("negative", std::vector<std::string>{})};
    for (const auto& [name, keys] : buttons.items()) m.buttons[name] = keys.get<std::vector<std::string>>();
    *this = std::move(m);
    return true;
  } catch (const std::exception& e) {
    problem = std::string("broken input map (") + e.what() + ")";
    return false;
  }
}

void Input::newFrame() {
  down_.clear();
  up_.clear();
  clicks_.clear();
  application_.clear();
  // Ended touches were seen for one frame; the rest become stationary until they move again.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (auto& e : queued_) {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // Only a key that was not held yet makes a down edge, so repeated KeyDown events do not
        // raise it again. A press and release queued for the same frame set both edges, while
        // getKey is already false.
        if (held_.insert(e.name).second) down_.insert(e.name);
        break;
      case InputEvent::Kind::KeyUp:
        if (held_.erase(e.name)) up_.insert(e.name);
        break;
      case InputEvent::Kind::Axis:
        axisValues_[e.name] = std::clamp(e.value, -1.0f, 1.0f);
        break;
      case InputEvent::Kind::Click:
        clicks_.push_back(std::move(e.name));
        break;
      case InputEvent::Kind::Focus:
      case InputEvent::Kind::Pause:
        application_.push_back(std::move(e));
        break;
      case InputEvent::Kind::Touch: {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.touch.fingerId; });
        if (it == touches_.end()) {
          if (e.touch.phase != TouchPhase::Began) break;  // a finger that never touched down
          touches_.push_back(e.touch);
        } else {
          // The delta is taken before the position is overwritten. A touch that began and ended
          // within one frame is left in the list with phase Ended only.
          it->deltaPosition = e.touch.position - it->position;
          it->position = e.touch.position;
          it->phase = e.touch.phase;
        }
        break;
      }
    }
  }
  queued_.clear();
}

// A button is a named button of the map, else an axis (any of its keys), else a key name.
template <class Pred>
bool Input::anyKeyOf(std::string_view button, Pred pred) const {
  // The map's buttons win over axes of the same name, and a name found in neither is tried as a
  // key.
  if (auto it = map_.buttons.find(button); it != map_.buttons.end())
    return std::any_of(it->second.begin(), it->second.end(), pred);
  if (auto it = map_.axes.find(button); it != map_.axes.end())
    return std::any_of(it->second.positive.begin(), it->second.positive.end(), pred) ||
           std::any_of(it->second.negative.begin(), it->second.negative.end(), pred);
  return pred(button);
}

float Input::getAxis(std::string_view axis) const {
  // A value set by a source wins over the keys unless it is zero; at zero the mapped keys decide.
  if (auto v = axisValues_.find(axis); v != axisValues_.end() && v->second != 0) return v->second;
  auto it = map_.axes.find(axis);
  if (it == map_.axes.end()) return 0;
  float value = 0;
  for (const auto& k : it->second.positive)
    if (getKey(k)) value += 1;
  for (const auto& k : it->second.negative)
    if (getKey(k)) value -= 1;
  // Two held positive keys add up to 2 and are cut to 1; one positive and one negative cancel to
  // 0.
  return std::clamp(value, -1.0f, 1.0f);
}

bool Input::getButton(std::string_view b) const {
  return anyKeyOf(b, [this](std::string_view k) { return getKey(k); });
}
bool Input::getButtonDown(std::string_view b) const {
  return anyKeyOf(b, [this](std::string_view k) { return getKeyDown(k); });
}
bool Input::getButtonUp(std::string_view b) const {
  return anyKeyOf(b, [this](std::string_view k) { return getKeyUp(k); });
}

}  // namespace sd
