#pragma once
// What there is to draw: every enabled MeshRenderer, Light, CharacterModel and RagdollFigure of active
// objects, kept in lists as they are enabled and disabled, so the renderer never searches the scene. Order
// inside a list is not meaningful (removal swaps the last entry in).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/subsystem.hpp"

namespace sd {

class MeshRenderer;
class Light;
class CharacterModel;
class RagdollFigure;

class RenderScene : public Subsystem {
 public:
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  // The first enabled directional light, or null.
  const Light* sun() const;

  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(Light& l);
  void remove(Light& l);
  const std::vector<CharacterModel*>& characterModels() const { return characterModels_; }
  void add(CharacterModel& m);
  void remove(CharacterModel& m);
  const std::vector<RagdollFigure*>& ragdollFigures() const { return ragdollFigures_; }
  void add(RagdollFigure& r);
  void remove(RagdollFigure& r);

 private:
  template <class T>
  void addTo(std::vector<T*>& list, T& item);
  template <class T>
  static void removeFrom(std::vector<T*>& list, T& item);

  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<CharacterModel*> characterModels_;
  std::vector<RagdollFigure*> ragdollFigures_;
};

// The world's render scene, or null in a world without one.
RenderScene* renderSceneOf(World& world);

// A component the render scene lists while it is enabled; T is the component itself.
template <class T>
class RenderSceneMember : public Component {
 protected:
  void onEnable() override {
    if (RenderScene* s = renderSceneOf(world())) s->add(static_cast<T&>(*this));
  }
  void onDisable() override {
    if (scene_) scene_->remove(static_cast<T&>(*this));
  }

 private:
  RenderScene* scene_ = nullptr;
  size_t listIndex_ = 0;  // place in the render scene's list while enabled
  friend class RenderScene;
};

}  // namespace sd
