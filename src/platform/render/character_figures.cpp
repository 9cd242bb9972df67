/*
 * Each frame add() fills the render list with the world's characters in three passes: ragdolls,
 * then objects with a CharacterModel, then the remaining animators that pose a figure. Each pass
 * picks a model, works out a FigurePose and lets draw() place the figure by a transform. Poses
 * come from an animator's layers, a legacy Animation's weighted clips or a ragdoll's part
 * rotations. The library has to be loaded before a clip is looked up, because clipFor() keeps what
 * it finds. claimed_ carries the animators drawn in the second pass to the third.
 */
#include "platform/render/character_figures.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {

// Only the model name is described; the handles and the cached choice are found again while
// drawing.
void CharacterModel::describe(Describer<CharacterModel>& d) { SD_FIELD(d, model); }

SD_REGISTER_COMPONENT(CharacterModel);

void RagdollFigure::describe(Describer<RagdollFigure>& d) {
  SD_FIELD(d, model);
  SD_FIELD(d, height);
  SD_FIELD(d, torso);
  SD_FIELD(d, head);
  SD_FIELD(d, upperArmL);
  SD_FIELD(d, lowerArmL);
  SD_FIELD(d, upperArmR);
  SD_FIELD(d, lowerArmR);
  SD_FIELD(d, upperLegL);
  SD_FIELD(d, lowerLegL);
  SD_FIELD(d, upperLegR);
  SD_FIELD(d, lowerLegR);
}

SD_REGISTER_COMPONENT(RagdollFigure);

const FigureModel& FigureModelChoice::model(const FigureLibrary& lib, const std::string& name,
                                            const GameObject& o) {
  // looked_ tells a choice never looked up from one whose name is empty, since name_ starts out
  // empty too. named_ points into the library's models, so it holds as long as the library is not
  // loaded again.
  if (!looked_ || name_ != name) {
    name_ = name;
    named_ = lib.model(name);
    looked_ = true;
  }
  // The tag is read on every call, so a changed tag shows at the next draw. The id's index gives
  // an object the same bystander each time.
  return named_ ? *named_ : lib.modelForTag(o.tag, o.id().index);
}

// Loads on the first call only. The pose functions read library_ directly, so this has to run
// before a clip's pose is asked for.
const FigureLibrary& CharacterFigures::library(World& world) {
  if (!loaded_) {
    library_.load(world.content());
    loaded_ = true;
  }
  return library_;
}

// Caches by the address of the name, not its text, so the characters behind key must stay in place
// and unchanged. A null result is kept as well: a name looked up before the library is loaded
// would stay without a clip.
const FigureClip* CharacterFigures::clipFor(const void* key, std::string_view name) {
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  return clips_.emplace(key, library_.clipForStateName(name)).first->second;
}

// An invalid current state gives the default pose. During a transition the result moves from the
// current state's pose to the next one's by the progress.
FigurePose CharacterFigures::layerPose(const Animator& a, int layer, const FigurePose* legacy) {
  auto sample = [&](const AnimatorStateInfo& s) {
    // A state shows its clip; a state without one, the legacy clips playing beside the animator
    // when there are any, else the clip its own name calls for.
    if (s.clip.empty() && legacy) return *legacy;
    const std::string_view name = s.clip.empty() ? s.name : s.clip;
    const FigureClip* c = clipFor(name.data(), name);
    return c ? c->sample(s.normalizedTime) : FigurePose{};
  };
  const AnimatorStateInfo current = a.currentState(layer);
  FigurePose p = current.valid ? sample(current) : FigurePose{};
  if (const AnimatorStateInfo next = a.nextState(layer); next.valid)
    p = blend(p, sample(next), a.transitionProgress(layer));
  return p;
}

// Layer 0 counts in full whatever its weight; each later layer is blended over the result so far,
// so their order matters. An elbow at 20 degrees under a layer that holds it at 80 with weight
// 0.25 shows 35.
FigurePose CharacterFigures::pose(const Animator& a, const FigurePose* legacy) {
  FigurePose p = layerPose(a, 0, legacy);
  for (int layer = 1; layer < a.layerCount(); ++layer)
    if (const float w = a.getLayerWeight(layer); w > 0) p = blend(p, layerPose(a, layer, legacy), w);
  return p;
}

FigurePose CharacterFigures::pose(const Animator& a) { return pose(a, nullptr); }

FigurePose CharacterFigures::pose(const Animator& animator, const Animation& animation) {
  const FigurePose legacy = pose(animation);
  return pose(animator, &legacy);
}

FigurePose CharacterFigures::pose(const Animation& a) {
  // Playing clips share the figure by their weights; higher layers go over lower ones.
  FigurePose p;
  // Playing clips past the sixteenth are ignored.
  const AnimationState* states[16];
  size_t n = 0;
  for (const AnimationState& s : a.states())
    if (s.playing() && s.weight() > 0 && n < std::size(states)) states[n++] = &s;
  // Brings the clips of one layer together, which the grouping below relies on, and puts lower
  // layers first.
  std::sort(states, states + n,
            [](const AnimationState* x, const AnimationState* y) { return x->layer < y->layer; });
  // The inner loop moves i on by at least one, as states[i] matches its own layer. Weights 0.3 and
  // 0.1 on one layer become shares of 0.75 and 0.25, and the result covers the lower layers by
  // 0.4.
  for (size_t i = 0; i < n;) {
    const int layer = states[i]->layer;
    FigurePose sum;
    float total = 0;
    for (; i < n && states[i]->layer == layer; ++i) {
      const AnimationState& s = *states[i];
      const FigureClip* c = clipFor(s.name().data(), s.name());
      // The fraction played is passed on, so a figure clip of another length still keeps step with
      // the playing clip.
      const FigurePose one = c ? c->sample(s.position() / s.length()) : FigurePose{};
      for (size_t ch = 0; ch < kFigureChannels; ++ch) sum.v[ch] += one.v[ch] * s.weight();
      total += s.weight();
    }
    if (total <= 0) continue;
    for (float& v : sum.v) v /= total;
    // A layer whose weights add up to less than one lets the layers below show through.
    p = blend(p, sum, std::min(total, 1.0f));
  }
  return p;
}

FigurePose CharacterFigures::pose(const RagdollFigure& r) {
  const GameObject* torso = r.torso.get();
  if (!torso) return {};
  // Every part relative to the torso, which the figure is laid along.
  const Quat toTorso = torso->transform().rotation().inverse();
  auto relative = [&](const Handle<GameObject>& part, Quat atRest) {
    const GameObject* o = part.get();
    return o ? toTorso * o->transform().rotation() : atRest;
  };
  // hips and chest keep their defaults because the torso is the frame of reference; draw() turns
  // the whole figure by the torso's rotation instead.
  FigurePartRotations parts;
  parts.head = relative(r.head, Quat::identity());
  // A missing upper part hangs at rest, and its lower part with it.
  parts.upperArm = {relative(r.upperArmL, Quat::identity()), relative(r.upperArmR, Quat::identity())};
  parts.lowerArm = {relative(r.lowerArmL, parts.upperArm[0]), relative(r.lowerArmR, parts.upperArm[1])};
  parts.upperLeg = {relative(r.upperLegL, Quat::identity()), relative(r.upperLegR, Quat::identity())};
  parts.lowerLeg = {relative(r.lowerLegL, parts.upperLeg[0]), relative(r.lowerLegR, parts.upperLeg[1])};
  return figurePoseFromParts(parts);
}

void CharacterFigures::draw(RenderList& list, const FigureLibrary& lib, RagdollFigure& r) {
  const GameObject* torso = r.torso.get();
  if (!torso || r.height <= 0) return;
  const FigureModel& model = r.choice_.model(lib, r.model, r.gameObject());
  const float scale = r.height / model.height;
  const Transform& t = torso->transform();
  // Steps from the torso's centre to the feet along the torso's own axis, so a lying torso lays
  // the whole figure down. For a height of 1.8 the step is 0.645 * 1.8 = 1.161.
  const Vec3 feet = t.position() - t.rotation() * Vec3{0, figureTorsoCentre(model.height) * scale, 0};
  addFigure(list, model, pose(r), feet, t.rotation(), scale);
}

void CharacterFigures::draw(RenderList& list, const FigureModel& model, const FigurePose& pose,
                            const GameObject& o, const Animator* reach) {
  const Transform& t = o.transform();
  const Vec3 feet = t.position();
  const Quat facing = t.rotation();
  // The vertical scale is applied to all three axes; the absolute value keeps a mirrored object's
  // figure upright.
  const float scale = std::fabs(t.lossyScale().y);
  if (reach) {
    // The animator's reach goals bend the clip's pose towards them.
    FigurePose p = pose;
    for (const AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
      if (const AnimatorIKGoal& goal = reach->ikGoal(g); goal.positionWeight > 0)
        reachFor(p, model, g == AvatarIKGoal::RightHand, goal.position, goal.positionWeight, feet, facing,
                 scale);
    if (reach->lookAtWeight() > 0)
      lookTowards(p, model, reach->lookAtPosition(), reach->lookAtWeight(), feet, facing, scale);
    addFigure(list, model, p, feet, facing, scale);
    return;
  }
  addFigure(list, model, pose, feet, facing, scale);
}

void CharacterFigures::add(RenderList& list, World& world) {
  const auto* scene = world.system<RenderScene>();
  const auto* animation = world.system<AnimationSystem>();
  const bool any = (scene && (!scene->characterModels().empty() || !scene->ragdollFigures().empty())) ||
                   (animation && !animation->animators().empty());
  if (!any) return;  // the library is read once there is a character to draw
  const FigureLibrary& lib = library(world);
  claimed_.clear();
  if (scene) {
    for (RagdollFigure* r : scene->ragdollFigures()) draw(list, lib, *r);
    for (CharacterModel* m : scene->characterModels()) {
      // Looked up once, even when nothing is found, so an animation added after the first draw is
      // not picked up.
      if (!m->lookedForAnimation_) {
        m->animator_ = m->gameObject().getComponent<Animator>();
        m->animation_ = m->gameObject().getComponent<Animation>();
        m->lookedForAnimation_ = true;
      }
      const FigureModel& model = m->choice_.model(lib, m->model, m->gameObject());
      FigurePose p;
      if (Animator* a = m->animator_.get(); a && a->enabled()) {
        // Recorded so that the pass over the animators below does not draw this object a second
        // time.
        claimed_.push_back(a);
        const Animation* legacy = m->animation_.get();
        draw(list, model, legacy && legacy->enabled() ? pose(*a, *legacy) : pose(*a), m->gameObject(), a);
        continue;
      } else if (Animation* a = m->animation_.get(); a && a->enabled()) {
        p = pose(*a);
      } else if (const FigureClip* idle = lib.idle()) {
        // sample() multiplies by the length again, so the clip advances with world time and idle
        // figures move in step.
        p = idle->sample(static_cast<float>(world.time().time / idle->length));
      }
      draw(list, model, p, m->gameObject());
    }
  }
  if (!animation) return;
  // binary_search below needs this order.
  std::sort(claimed_.begin(), claimed_.end());
  for (const Animator* a : animation->animators()) {
    if (!a->posesFigure() || std::binary_search(claimed_.begin(), claimed_.end(), a)) continue;
    const GameObject& o = a->gameObject();
    draw(list, lib.modelForTag(o.tag, o.id().index), pose(*a), o, a);
  }
}

}  // namespace sd
