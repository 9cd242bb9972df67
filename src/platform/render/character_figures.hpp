#pragma once
// Characters drawn as articulated figures (see figure_rig.hpp), posed by the clips their
// animation plays: an Animator's states, or a legacy Animation's playing clips, each shown by
// the figure clip of the same name (or the one its name's words call for), blended through
// cross-fades and weighted over layers and clips. A character may have both: the legacy clips
// then show through the animator's states that have no clip of their own, so a player walked by
// legacy clips can still be posed by the story's animator states and overlay layers.
//
// Who is drawn: every enabled Animator's object whose controller poses a figure (not a camera's
// or a door's), and every object with a CharacterModel (which
// also picks the model; without one the tag does: the player, enemies, allies, bystanders).
// Feet at the object's position, facing its forward, sized by its vertical scale. An animator's
// reach goals (hands and look, with their weights) bend the pose drawn. Ragdolls with a
// RagdollFigure are drawn posed by their parts.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/figure_rig.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {

class World;
class RenderList;
class Animator;
class Animation;

// The figure model a component's model name picks, looked up again only when the name changes;
// an empty or unknown name leaves the choice to the object's tag.
class FigureModelChoice {
 public:
  const FigureModel& model(const FigureLibrary& lib, const std::string& name, const GameObject& o);

 private:
  const FigureModel* named_ = nullptr;
  std::string name_;
  bool looked_ = false;
};

// Scene data: which model of content/figures/models.json the character's figure wears.
class CharacterModel : public RenderSceneMember<CharacterModel> {
 public:
  std::string model;

  static void describe(Describer<CharacterModel>& d);

 private:
  friend class CharacterFigures;
  // Found on first draw, so the animation can be added after the model.
  Handle<Animator> animator_;
  Handle<Animation> animation_;
  bool lookedForAnimation_ = false;
  FigureModelChoice choice_;
};

// Scene data: a ragdoll drawn as a character's figure instead of its bodies' boxes. Its ten
// parts are bodies of their own, joined by the physics; every frame the figure takes the pose
// their rotations give (figurePoseFromParts), laid where the torso lies and sized to the height
// the parts were built for. Parts that are gone or not set leave their limb at rest.
class RagdollFigure : public RenderSceneMember<RagdollFigure> {
 public:
  std::string model;               // of content/figures/models.json; empty or unknown: by the tag
  float height = 1.8f;             // metres, feet to the top of the head, of the figure the parts make
  Handle<GameObject> torso, head;  // the torso stands for the hips and the chest
  Handle<GameObject> upperArmL, lowerArmL, upperArmR, lowerArmR;
  Handle<GameObject> upperLegL, lowerLegL, upperLegR, lowerLegR;

  static void describe(Describer<RagdollFigure>& d);

 private:
  friend class CharacterFigures;
  FigureModelChoice choice_;
};

class CharacterFigures {
 public:
  void add(RenderList& list, World& world);

  // The pose an animator shows now, over its layers (exposed for the tests and the inspector).
  FigurePose pose(const Animator& animator);
  FigurePose pose(const Animation& animation);
  // An animator beside legacy clips on the same object: its clip-less states show those clips.
  FigurePose pose(const Animator& animator, const Animation& animation);
  // The pose a ragdoll's parts give now.
  static FigurePose pose(const RagdollFigure& ragdoll);
  const FigureLibrary& library(World& world);

 private:
  const FigureClip* clipFor(const void* key, std::string_view name);
  // `legacy`: the pose the legacy clips beside the animator give, shown by clip-less states.
  FigurePose layerPose(const Animator& a, int layer, const FigurePose* legacy);
  FigurePose pose(const Animator& a, const FigurePose* legacy);
  // `reach`: the animator whose reach goals bend the pose, if any.
  void draw(RenderList& list, const FigureModel& model, const FigurePose& pose, const GameObject& o,
            const Animator* reach = nullptr);
  void draw(RenderList& list, const FigureLibrary& lib, RagdollFigure& ragdoll);

  FigureLibrary library_;
  bool loaded_ = false;
  // By the address of the controller's state or clip name: stable for the world's life, so a
  // name's words are read once.
  std::unordered_map<const void*, const FigureClip*> clips_;
  // Animators drawn through a CharacterModel this frame, sorted before the bare ones are drawn;
  // cleared, not freed, from frame to frame.
  std::vector<const Animator*> claimed_;
};

}  // namespace sd
