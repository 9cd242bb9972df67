#pragma once
// What the level flow asks of the scene director and of the scene roots. Both live in
// scripting/ (UsefulFunctions and dogsactive), whose story sequences call the quest controller;
// the story reaches them through these two bases, so that it never includes scripting/ and the
// two folders do not use each other (the layering test holds the includes to that).
#include "platform/core/reflect.hpp"

namespace sd {

class Canvas;

class SceneDirector : public Component {
 public:
  // The scene's director, looked up by type when nothing live is cached; null when none.
  static SceneDirector* Instance(World& world);
  // True while the player drives. Run-wide: it keeps its value across scene loads.
  static bool& car(World& world);

  virtual void EnableCanvas_Hud() = 0;
  // The level's opening cut-scene, then the quest statement in the controller's information
  // box. A timed sequence: run it with startRoutine on the director.
  virtual Routine StartLevelCutscene() = 0;
  virtual Canvas* hudCanvas() const = 0;
  virtual Canvas* carControls() const = 0;
  // Points the guidance arrows at target `index` of the level (past the end: nothing changes).
  virtual void SetArrowTarget(int index) = 0;
  virtual int guidanceIndex() const = 0;  // the target the arrows point at
};

class SceneRoots : public Component {
 public:
  virtual void enableComponents() = 0;
  // Hides the joysticks and both canvases half a second later.
  virtual void disableComponents() = 0;
  virtual void EnableDialogBoxAndButton() = 0;
  virtual GameObject* getActiveCamera() const = 0;  // the gameplay cameras
  virtual GameObject* dialogCanvas() const = 0;
};

}  // namespace sd
