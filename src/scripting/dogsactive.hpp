#pragma once
// The scene roots: the active player object, the gameplay cameras, the HUD and dialog
// canvases and the joystick group that the story shows and hides.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "story/scene_parts.hpp"

namespace sd {

class dogsactive : public SceneRoots {
 public:
  Handle<GameObject> germanshepherds;  // the active player object
  std::vector<Handle<GameObject>> playerMeshes;
  // Skin picture of each selectable character, by the chosen character's index.
  std::vector<std::string> playerTexture;
  Handle<GameObject> joysticks;
  Handle<GameObject> cams;  // the gameplay cameras
  Handle<GameObject> canva_hud;
  Handle<GameObject> canva_Dialogbox;
  Handle<GameObject> cfpp;  // held for the scene
  bool completed = false;   // not read or written

  void enableComponents() override;
  // Hides the joysticks and both canvases half a second later.
  void disableComponents() override;
  void EnableDialogBoxAndButton() override;
  // Puts the chosen character's skin on the drawn meshes of `meshes` (each object's first
  // mesh renderer, itself or below it).
  void applySkin(const std::vector<Handle<GameObject>>& meshes) const;
  GameObject* getActivePlayer() const { return germanshepherds.get(); }
  GameObject* getActiveJoystick() const { return joysticks.get(); }
  GameObject* getActiveCamera() const override { return cams.get(); }
  GameObject* dialogCanvas() const override { return canva_Dialogbox.get(); }

  static void describe(Describer<dogsactive>& d);

 protected:
  void start() override;

 private:
  Routine hideControls();
};

}  // namespace sd
