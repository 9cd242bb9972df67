/*
 * Drives all registered animators and clip players once a frame and caches the content they play
 * from. Components add and remove themselves through plain pointers, which the service does not
 * own. Controllers and clip sets are loaded on the first request by name and shared by all who ask
 * for that name.
 */
#include "platform/animation/animation_system.hpp"

#include <algorithm>

#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

void AnimationSystem::frameUpdate(float dt) {
  const float unscaled = world_.time().unscaledDeltaTime;
  for (Animator* a : animators_) a->advance(dt, unscaled);
  for (Animation* a : animations_) a->advance(dt);
  // Runs after every animator has advanced, so the goals are set against this frame's states. A
  // user may have no animator, and a disabled one is passed over. Callbacks must not change
  // ikUsers_ while it is being walked.
  for (AnimatorIKUser* u : ikUsers_)
    if (Animator* a = u->ikAnimator(); a && a->isActiveAndEnabled()) u->onAnimatorIK(*a);
}

const AnimatorController* AnimationSystem::controller(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  const std::string relative = "animators/" + std::string(name) + ".json";
  std::unique_ptr<AnimatorController> c;
  if (const Json* doc = world_.content().document(relative))
    c = loadAnimatorController(*doc, std::string(name), (world_.content().root() / relative).string());
  // Taken before the move empties c. The map owns the object through a unique_ptr, so the pointer
  // stays good when the map grows.
  const AnimatorController* raw = c.get();
  controllers_.emplace(std::string(name), std::move(c));
  return raw;
}

const std::vector<AnimationClip>* AnimationSystem::clipSet(std::string_view name) {
  if (auto it = clipSets_.find(name); it != clipSets_.end()) return it->second.get();
  const std::string relative = "animators/legacy/" + std::string(name) + ".json";
  const std::string file = (world_.content().root() / relative).string();
  std::unique_ptr<std::vector<AnimationClip>> set;
  if (const Json* doc = world_.content().document(relative)) {
    if (doc->is_object() && doc->contains("clips") && (*doc)["clips"].is_array()) {
      set = std::make_unique<std::vector<AnimationClip>>();
      const Json& list = (*doc)["clips"];
      for (size_t i = 0; i < list.size(); ++i) {
        AnimationClip clip;
        // A bad entry is logged with its index, counted from 0, and skipped; the other clips of
        // the set remain usable.
        if (readClipDefinition(list[i], clip, file + ": clip #" + std::to_string(i)))
          set->push_back(std::move(clip));
      }
    } else {
      log::error("{}: a clip set needs {{\"clips\": [...]}}", file);
    }
  }
  const auto* raw = set.get();
  clipSets_.emplace(std::string(name), std::move(set));
  return raw;
}

// Nothing checks for duplicates: a component added twice would advance twice a frame, while remove
// takes out every entry of it.
void AnimationSystem::add(Animator& a) { animators_.push_back(&a); }
void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }
void AnimationSystem::add(Animation& a) { animations_.push_back(&a); }
void AnimationSystem::remove(Animation& a) { std::erase(animations_, &a); }
void AnimationSystem::addIKUser(AnimatorIKUser& u) { ikUsers_.push_back(&u); }
void AnimationSystem::removeIKUser(AnimatorIKUser& u) { std::erase(ikUsers_, &u); }

}  // namespace sd
