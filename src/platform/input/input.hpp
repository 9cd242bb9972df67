#pragma once
// Named axes and buttons over keys, touches and pointer clicks. A source (the window client's
// devices, or the headless runner's script) queues events at any time; they take effect at
// the start of the next frame, so "pressed this frame" is true for exactly one frame.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/math/vec.hpp"

namespace sd {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin bottom-left
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  // Focus and Pause are the application's: value 1 gains the focus or goes to the background,
  // 0 loses the focus or comes back.
  enum class Kind { KeyDown, KeyUp, Axis, Touch, Click, Focus, Pause };

  InputEvent() = default;
  InputEvent(Kind k, std::string n, float v = 0) : kind(k), name(std::move(n)), value(v) {}

  Kind kind = Kind::KeyDown;
  std::string name;  // key or button name, axis name, or the clicked UI object's path
  float value = 0;
  Touch touch;
};

// Axes and buttons by name, read from content ("input.json").
struct InputMap {
  struct Axis {
    std::vector<std::string> positive, negative;
  };
  StringMap<Axis> axes;
  StringMap<std::vector<std::string>> buttons;
  // Returns false, with `problem` saying why, when the file is missing or broken; the map is
  // then left as it was. (The caller logs: input sits below the core and its log.)
  bool load(const std::filesystem::path& file, std::string& problem);
  // The same for a document already read (the world reads it with the content limits).
  bool read(const nlohmann::json& doc, std::string& problem);
};

class Input {
 public:
  void setMap(InputMap map) { map_ = std::move(map); }
  const InputMap& map() const { return map_; }

  void queue(InputEvent event) { queued_.push_back(std::move(event)); }
  // The events queued for the next frame, in order (what a recorder writes down).
  const std::vector<InputEvent>& queued() const { return queued_; }
  // Start of a frame: the edges of the previous frame end, the queued events apply.
  void newFrame();

  float getAxis(std::string_view axis) const;
  bool getButton(std::string_view button) const;
  bool getButtonDown(std::string_view button) const;
  bool getButtonUp(std::string_view button) const;
  bool getKey(std::string_view key) const { return held_.contains(key); }
  bool getKeyDown(std::string_view key) const { return down_.contains(key); }
  bool getKeyUp(std::string_view key) const { return up_.contains(key); }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  // UI objects clicked by path this frame (scripts and bots click buttons this way).
  const std::vector<std::string>& clicks() const { return clicks_; }
  // The application's focus and pause changes of this frame, in order; the world hands them
  // to the components at the start of the frame.
  const std::vector<InputEvent>& applicationEvents() const { return application_; }

 private:
  template <class Pred>
  bool anyKeyOf(std::string_view button, Pred pred) const;

  InputMap map_;
  std::vector<InputEvent> queued_;
  StringSet held_, down_, up_;
  StringMap<float> axisValues_;  // axes set directly by a source, held until changed
  std::vector<Touch> touches_;
  std::vector<std::string> clicks_;
  std::vector<InputEvent> application_;
};

}  // namespace sd
