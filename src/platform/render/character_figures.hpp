#pragma once
// Characters drawn as articulated figures (see figure_rig.hpp), posed by the clips their
// animation plays: an Animator's states, or a legacy Animation's playing clips, each shown by
// the figure clip of the same name (or the one its name's words call for), blended through
// cross-fades and weighted over layers and clips.
//
// Who is drawn: every enabled Animator's object, and every object with a CharacterModel (which
// also picks the model; without one the tag does: the player, enemies, allies, bystanders).
// Feet at the object's position, facing its forward, sized by its vertical scale.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/figure_rig.hpp"

namespace sd {

class World;
class RenderList;
class RenderScene;
class Animator;
class Animation;

// Scene data: which model of content/figures/models.json the character's figure wears.
class CharacterModel : public Component {
 public:
  std::string model;

  static void describe(Describer<CharacterModel>& d);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  RenderScene* scene_ = nullptr;
  size_t listIndex_ = 0;
  friend class RenderScene;
  friend class CharacterFigures;
  // Found on first draw, so the animation can be added after the model.
  Handle<Animator> animator_;
  Handle<Animation> animation_;
  bool looked_ = false;
  const FigureModel* resolved_ = nullptr;
  std::string resolvedName_;
};

class CharacterFigures {
 public:
  void add(RenderList& list, World& world);

  // The pose an animator shows now, over its layers (exposed for the tests and the inspector).
  FigurePose pose(const Animator& animator);
  FigurePose pose(const Animation& animation);
  const FigureLibrary& library(World& world);

 private:
  const FigureClip* clipFor(const void* key, std::string_view name);
  FigurePose layerPose(const Animator& a, int layer);
  void draw(RenderList& list, const FigureModel& model, const FigurePose& pose, const GameObject& o);

  FigureLibrary library_;
  bool loaded_ = false;
  // By the address of the controller's state or clip name: stable for the world's life, so a
  // name's words are read once.
  std::unordered_map<const void*, const FigureClip*> clips_;
  std::unordered_set<const Animator*> claimed_;  // animators drawn through a CharacterModel
};

}  // namespace sd
