#pragma once
// The animation service: keeps the parsed controllers and clip sets, and advances every
// enabled Animator and Animation once a frame, after the routines and before the late
// updates (so a late update sees this frame's states). After advancing it runs the reach pass:
// each registered reach user, in the order registered, sets the goals of its animator.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/input/input.hpp"

namespace sd {

class World;
class Animator;
class Animation;
class AnimatorIKUser;

class AnimationSystem final : public Subsystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void frameUpdate(float dt) override;

  // content/animators/NAME.json, parsed on first use and kept for the world's life; null
  // (after one log line) when it is missing or not a controller.
  const AnimatorController* controller(std::string_view name);
  // The clips of a legacy clip set, content/animators/legacy/NAME.json; null (after one log
  // line) when missing or broken.
  const std::vector<AnimationClip>* clipSet(std::string_view name);

  // Enabled components, advanced in the order they were enabled.
  void add(Animator& a);
  void remove(Animator& a);
  void add(Animation& a);
  void remove(Animation& a);
  void addIKUser(AnimatorIKUser& u);
  void removeIKUser(AnimatorIKUser& u);
  // The enabled animators, for drawing posed characters.
  const std::vector<Animator*>& animators() const { return animators_; }

 private:
  World& world_;
  StringMap<std::unique_ptr<AnimatorController>> controllers_;  // null entries remember failures
  StringMap<std::unique_ptr<std::vector<AnimationClip>>> clipSets_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  std::vector<AnimatorIKUser*> ikUsers_;
};

}  // namespace sd
