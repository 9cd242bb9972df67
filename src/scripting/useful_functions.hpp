#pragma once
// The scene director: the hub through which the story drives the city scene. So far it holds
// what the quest controller relies on (HUD switching, the opening cut-scene, the level's
// outcome); the vehicle switch, guidance, conversations and story sequences come later.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Canvas;

// One level's opening cut-scene set and how long it runs.
struct StartCutscene_class {
  Handle<GameObject> cutsceneParent;
  float cutsceneTime = 0;  // seconds
  static void describe(Describer<StartCutscene_class>& d);
};

class UsefulFunctions : public Component {
 public:
  // The scene's director, looked up by type when nothing live is cached; null when none.
  static UsefulFunctions* Instance(World& world);
  // True while the player drives. Run-wide: it keeps its value across scene loads.
  static bool& car(World& world);

  std::vector<StartCutscene_class> strtCutscenes;  // by story position
  Handle<GameObject> player;                       // the walking player
  Handle<GameObject> bodyguardsFollow;             // hidden during the first level's cut-scene
  Handle<Canvas> canvas_hud;
  Handle<GameObject> joystic;  // the joystick group; its first child carries the joystick
  Handle<Canvas> carControlsCanvas;

  void EnableCanvas_Hud();
  void DisableCanvas_Hud();
  // The level's opening cut-scene, then the quest statement in the controller's information
  // box. A timed sequence: run it with startRoutine on this director.
  Routine StartLevelCutscene();
  // The story declares the level won; the quest controller completes it on its next frame.
  void SuccessLevel();
  void GameFail();

  static void describe(Describer<UsefulFunctions>& d);

 protected:
  void start() override;
};

}  // namespace sd
