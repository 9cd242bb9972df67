#pragma once
// What there is to draw: every enabled MeshRenderer, Light, CharacterModel and RagdollFigure of active
// objects, kept in lists as they are enabled and disabled, so the renderer never searches the scene. Order
// inside a list is not meaningful (removal swaps the last entry in).
#include <vector>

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

}  // namespace sd
