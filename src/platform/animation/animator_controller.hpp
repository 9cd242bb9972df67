#pragma once
// The state machine of an Animator, as loaded from content/animators/NAME.json (format in
// content/animators/README.md). Immutable once loaded and shared by every Animator that
// names it; names are resolved to indices here, so a running animator never compares strings.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animator_id.hpp"

namespace sd {

// Sorted (hash, index) pairs: a binary search over a few dozen integers.
class HashIndex {
 public:
  // False when the hash is taken already.
  bool add(uint32_t hash, int index);
  int find(uint32_t hash) const;  // -1 when absent

 private:
  std::vector<std::pair<uint32_t, int>> entries_;
};

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  uint32_t hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  // Every type is held as a double: it carries int32 and float values exactly; bools and
  // triggers are 0 or 1.
  double defaultValue = 0;
};

enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals };

struct AnimatorCondition {
  int parameter = 0;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  double threshold = 0;
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition waits for the source's normalized time: below 1 it
  // may fire each time a loop passes that fraction, from 1 up once the time has reached it.
  bool hasExitTime = false;
  float exitTime = 0;
  float duration = 0;  // seconds of cross-fade; 0 switches at once
  // Any-state transitions leave the current state (or the one being faded to) alone unless
  // this is set, so a held bool does not restart its state every frame.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  uint32_t hash = 0;
  AnimationClip clip;  // empty: a state without a clip, whose time runs over one second
  float speed = 1;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;
  float length() const { return clip.empty() ? 1.0f : clip.length; }
};

struct AnimatorLayer {
  std::string name;
  float weight = 0;
  int defaultState = -1;  // -1 only when the layer has no states
  std::vector<AnimatorState> states;
  HashIndex stateIndex;
  std::vector<AnimatorTransition> anyStateTransitions;
};

struct AnimatorController {
  std::string name;
  // False for a controller that poses no character (a camera's or a door's move): the figure
  // renderer leaves its animators out. Document key "figure", default true.
  bool posesFigure = true;
  std::vector<AnimatorParameter> parameters;
  HashIndex parameterIndex;
  std::vector<AnimatorLayer> layers;

  enum class Report : uint8_t { Parameter, State, Layer };
  // True the first time a bad name (or layer index) of this kind is used with this
  // controller; the caller logs then and stays quiet afterwards.
  bool firstReport(Report kind, uint32_t key) const;

 private:
  mutable std::vector<uint64_t> reported_;
};

// Builds a controller from its document. Bad entries are logged (naming `file`) and skipped;
// null when the document is not a controller at all.
std::unique_ptr<AnimatorController> loadAnimatorController(const Json& doc, std::string name,
                                                           const std::string& file);

}  // namespace sd
