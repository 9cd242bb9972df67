#pragma once
// The state-machine animator: parameters set by the game drive transitions between the
// states of each layer of its controller (content/animators/NAME.json).
//
// Each frame the animation service advances every enabled animator after the routines: the
// state times move on, a running cross-fade progresses, and then each layer not in a
// cross-fade takes at most one transition (any-state transitions first, then those of the
// current state, in file order). A trigger stays set until a transition that tests it is
// taken. Parameters, states and layer weights go back to the controller's defaults whenever
// the animator is enabled (as when its object is activated).
//
// A name the controller does not have, or a parameter used as the wrong type, logs one line
// the first time (per controller) and the call does nothing.
//
// Reach goals: where each hand reaches and where the head looks, in world space, each with a
// weight from 0 (the clip's pose alone) to 1 (all the way to the goal). Components that set
// them each frame are the animator's reach users (AnimatorIKUser), called in its reach pass.
// Goals keep their values until set again; enabling the animator puts every weight back to 0.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.hpp"
#include "platform/animation/animator_id.hpp"
#include "platform/core/component.hpp"
#include "platform/core/enum_codec.hpp"
#include "platform/math/quat.hpp"

namespace sd {

class AnimationSystem;
class Animator;

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };
SD_NAMED_ENUM(AnimatorUpdateMode, "Normal", "UnscaledTime");

struct AnimatorStateInfo {
  bool valid = false;     // false when the layer has no such state (none, or no cross-fade)
  std::string_view name;  // the controller's name of the state
  uint32_t nameHash = 0;
  std::string_view clip;  // the name of the state's clip; empty for a state without one
  // 1 per pass through the clip; it keeps growing after the end of a clip that does not loop.
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;
  bool isName(AnimatorId id) const { return valid && id.hash == nameHash; }
};

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 0;  // share of the layer: 1, or what is left of it during a cross-fade
};

enum class AvatarIKGoal : uint8_t { LeftHand, RightHand };

struct AnimatorIKGoal {
  Vec3 position;
  Quat rotation;
  float positionWeight = 0;
  float rotationWeight = 0;
};

// A component that sets an animator's reach goals. While registered with the animation service
// (AnimationSystem::addIKUser, from its onEnable to its onDisable) it is called once a frame,
// after the animators have advanced, for the animator it names when that animator is enabled;
// the goals it sets show in that frame's pose.
class AnimatorIKUser {
 public:
  virtual Animator* ikAnimator() const = 0;
  virtual void onAnimatorIK(Animator& animator) = 0;

 protected:
  ~AnimatorIKUser() = default;
};

class Animator final : public Component {
 public:
  static void describe(Describer<Animator>& d);

  std::string controller;  // content name; read when the animator wakes, or by setController
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Switches to the controller `name` and starts it from its defaults. An unknown name logs
  // once and leaves the animator without a controller.
  void setController(std::string name);
  bool hasController() const { return controller_ != nullptr; }
  // Whether the figure renderer draws this animator's object (see AnimatorController).
  bool posesFigure() const { return !controller_ || controller_->posesFigure; }

  void setBool(AnimatorId parameter, bool value);
  void setInteger(AnimatorId parameter, int value);
  void setFloat(AnimatorId parameter, float value);
  void setTrigger(AnimatorId parameter);
  void resetTrigger(AnimatorId parameter);
  // getBool also reads triggers (set and not yet taken).
  bool getBool(AnimatorId parameter) const;
  int getInteger(AnimatorId parameter) const;
  float getFloat(AnimatorId parameter) const;

  // Jumps to the state at once, ending any cross-fade of the layer.
  void play(AnimatorId state, int layer = 0, float normalizedTime = 0);
  // Fades from the current state to `state` over `duration` seconds. A repeated call for the
  // state already being faded to changes nothing.
  void crossFade(AnimatorId state, float duration, int layer = 0);

  int layerCount() const;
  void setLayerWeight(int layer, float weight);  // clamped to [0, 1]
  float getLayerWeight(int layer) const;

  // During a cross-fade the current state is the one being left.
  AnimatorStateInfo currentState(int layer = 0) const;
  AnimatorStateInfo nextState(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  // How far a cross-fade has come, 0 to 1; 0 when the layer is not in one.
  float transitionProgress(int layer = 0) const;
  // The clip of the current state (none for a state without a clip). The view is valid
  // until the next call for the same layer.
  std::span<const AnimatorClipInfo> currentClips(int layer = 0) const;

  // Reach goals; weights are clamped to [0, 1].
  void setIKPosition(AvatarIKGoal goal, Vec3 position) { goal_(goal).position = position; }
  void setIKRotation(AvatarIKGoal goal, Quat rotation) { goal_(goal).rotation = rotation; }
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  void setLookAtPosition(Vec3 position) { lookAt_ = position; }
  void setLookAtWeight(float weight);
  const AnimatorIKGoal& ikGoal(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }
  Vec3 lookAtPosition() const { return lookAt_; }
  float lookAtWeight() const { return lookWeight_; }

  // Called by the animation service once a frame with the frame's scaled and unscaled time.
  void advance(float scaledDt, float unscaledDt);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct LayerPlayback {
    int state = -1;
    float time = 0;  // normalized
    // Normalized time at the last transition check, for exit times crossed in between.
    float checkedTime = 0;
    int next = -1;  // the state being faded to, or -1
    float nextTime = 0;
    float fadeElapsed = 0, fadeDuration = 0;  // seconds
    float weight = 0;
    mutable AnimatorClipInfo clip;
  };

  void loadController();
  void reset();
  void enter(LayerPlayback& p, int state, float normalizedTime) const;
  void advanceLayer(const AnimatorLayer& layer, LayerPlayback& p, float dt);
  bool ready(const AnimatorTransition& t, const LayerPlayback& p, float before) const;
  void take(const AnimatorTransition& t, LayerPlayback& p);
  // -1 (after the first-time log line) when the name is unknown or of another type.
  int parameterIndex(AnimatorId id, bool (*fits)(AnimatorParameterType), std::string_view wanted) const;
  const AnimatorLayer* layerAt(int layer) const;
  int stateIndex(const AnimatorLayer& layer, int layerIndex, AnimatorId id) const;
  AnimatorStateInfo stateInfo(const AnimatorLayer& layer, int state, float time) const;
  void playByName(std::string state) { play(state); }
  void setTriggerByName(std::string parameter) { setTrigger(parameter); }

  AnimatorIKGoal& goal_(AvatarIKGoal goal) { return goals_[static_cast<size_t>(goal)]; }

  AnimationSystem* system_ = nullptr;
  AnimatorIKGoal goals_[2];
  Vec3 lookAt_;
  float lookWeight_ = 0;
  const AnimatorController* controller_ = nullptr;
  std::vector<double> values_;
  std::vector<LayerPlayback> layers_;
};

}  // namespace sd
