#pragma once
// The scene roots: the active player object, the gameplay cameras, the HUD and dialog
// canvases and the joystick group that the story shows and hides.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class dogsactive : public Component {
 public:
  Handle<GameObject> germanshepherds;  // the active player object
  std::vector<Handle<GameObject>> playerMeshes;
  Handle<GameObject> joysticks;
  Handle<GameObject> cams;  // the gameplay cameras
  Handle<GameObject> canva_hud;
  Handle<GameObject> canva_Dialogbox;
  Handle<GameObject> cfpp;  // held for the scene
  bool completed = false;   // not read or written

  void enableComponents();
  // Hides the joysticks and both canvases half a second later.
  void disableComponents();
  void EnableDialogBoxAndButton();
  GameObject* getActivePlayer() const { return germanshepherds.get(); }
  GameObject* getActiveJoystick() const { return joysticks.get(); }
  GameObject* getActiveCamera() const { return cams.get(); }

  static void describe(Describer<dogsactive>& d);

 protected:
  void start() override;

 private:
  Routine hideControls();
};

}  // namespace sd
