#include "platform/render/character_figures.hpp"

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_list.hpp"

namespace sd {
namespace {

struct Words {
  FigurePose pose;
  std::initializer_list<std::string_view> words;
};
// Earlier rows win: "hitDeath" lies down, "runAttack" attacks.
const Words kPoseWords[] = {
    {FigurePose::Dead, {"die", "death", "dead"}},
    {FigurePose::Hurt, {"hurt", "damage", "flinch", "knock"}},
    {FigurePose::Attack, {"attack", "punch", "kick", "hit", "shoot", "skill", "combo"}},
    {FigurePose::Jump, {"jump", "fly", "fall"}},
    {FigurePose::Run, {"run", "walk", "sprint"}},
};

bool containsWord(std::string_view name, std::string_view word) {
  if (word.size() > name.size()) return false;
  for (size_t i = 0; i + word.size() <= name.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// The animation service lists its enabled animators once it offers the list; until then no
// figures are drawn.
template <class System>
const std::vector<Animator*>* enabledAnimators(const System& s) {
  if constexpr (requires { s.animators(); })
    return &s.animators();
  else
    return nullptr;
}

}  // namespace

FigurePose poseForState(std::string_view name) {
  for (const Words& row : kPoseWords)
    for (std::string_view w : row.words)
      if (containsWord(name, w)) return row.pose;
  return FigurePose::Idle;
}

FigureColours figureColours(std::string_view tag) {
  const Color skin{0.94f, 0.78f, 0.64f}, dark{0.12f, 0.12f, 0.14f};
  if (tag == "Player") return {{0.18f, 0.42f, 0.92f}, skin, {1, 0.85f, 0.1f}};
  if (tag == "Enemy") return {{0.82f, 0.16f, 0.12f}, skin, dark};
  if (tag == "Ally") return {{0.2f, 0.68f, 0.3f}, skin, dark};
  return {{0.62f, 0.58f, 0.5f}, skin, dark};
}

void addFigure(RenderList& list, Vec3 feet, Quat facing, float scale, FigurePose pose, double time,
               const FigureColours& colours) {
  const float t = static_cast<float>(time);
  float leanDegrees = 0, lift = 0, squash = 1;
  Vec3 markerSize{0.12f, 0.12f, 0.3f}, markerAt{0, 1.2f, 0.38f};
  Color body = colours.body;
  switch (pose) {
    case FigurePose::Idle:
      squash = 1 + 0.015f * std::sin(2.5f * t);
      break;
    case FigurePose::Run:
      leanDegrees = 15;
      lift = 0.06f * std::fabs(std::sin(9 * t));
      break;
    case FigurePose::Jump:
      leanDegrees = -5;
      lift = 0.3f;
      squash = 0.92f;
      break;
    case FigurePose::Attack:
      leanDegrees = 10;
      markerSize = {0.12f, 0.12f, 0.7f};
      markerAt = {0, 1.25f, 0.6f};
      break;
    case FigurePose::Hurt:
      leanDegrees = -20;
      body = mix(body, {1, 0.1f, 0.1f}, 0.5f);
      break;
    case FigurePose::Dead:
      leanDegrees = -90;  // on its back
      lift = 0.28f;
      break;
  }
  // Parts are placed in the figure's own frame (feet at the origin, facing +Z), leaned about
  // the feet, then turned and scaled with the character.
  const Quat lean = Quat::angleAxis(leanDegrees, Vec3::right());
  const Quat turn = facing * lean;
  auto part = [&](MeshShape shape, Vec3 at, Vec3 size, Color colour) {
    list.add(shape, feet + facing * (lean * at + Vec3{0, lift, 0}) * scale, turn, size * scale, colour);
  };
  const float bodyHeight = 0.65f * squash;  // the unit capsule is 2 tall: 1.3 units
  part(MeshShape::Capsule, {0, 0.1f + bodyHeight, 0}, {0.56f, bodyHeight, 0.56f}, body);
  part(MeshShape::Sphere, {0, 0.2f + 2 * bodyHeight + 0.12f, 0}, {0.42f, 0.42f, 0.42f}, colours.head);
  part(MeshShape::Box, markerAt, markerSize, colours.marker);
}

void CharacterFigures::add(RenderList& list, const World& world) {
  const auto* animation = world.system<AnimationSystem>();
  if (!animation) return;
  const std::vector<Animator*>* animators = enabledAnimators(*animation);
  if (!animators) {
    if (!reportedNoList_)
      log::warn("characters are not drawn: the animation service does not list its animators");
    reportedNoList_ = true;
    return;
  }
  const double time = world.time().time;
  for (const Animator* a : *animators) {
    // During a cross-fade the figure already takes the pose it is heading for.
    AnimatorStateInfo state = a->nextState(0);
    if (!state.valid) state = a->currentState(0);
    const FigurePose p = state.valid ? pose(state.nameHash, state.name) : FigurePose::Idle;
    const Transform& t = a->transform();
    const Vec3 s = t.lossyScale();
    addFigure(list, t.position(), t.rotation(), std::fabs(s.y), p, time, figureColours(a->gameObject().tag));
  }
}

FigurePose CharacterFigures::pose(uint32_t stateHash, std::string_view stateName) {
  if (auto it = poses_.find(stateHash); it != poses_.end()) return it->second;
  return poses_.emplace(stateHash, poseForState(stateName)).first->second;
}

}  // namespace sd
