#pragma once
// The enemy-health display of the kit: the last fighter the player hit, by name, with a bar of
// its health, at the top of the screen. Shots of the player tell it whom they hit (GetHP); it
// shows while that fighter lives and for `showSeconds` of game time after the last hit.
#include <string>

#include "platform/core/reflect.hpp"
#include "platform/ui/gui.hpp"

namespace sd {

class FighterHealth;

class EnemyHealthDisplay : public Component {
 public:
  static void describe(Describer<EnemyHealthDisplay>& d);

  float showSeconds = 4;
  std::string barTexture = "hpBar";
  std::string frameTexture = "maxHpBar";
  GuiStyle nameStyle{18, Color{1, 1, 1, 1}, TextAnchor::MiddleCenter};
  // State: the last fighter hit.
  int maxHealth = 0;
  Handle<GameObject> target;
  std::string targetName;

  void GetHP(int maxHealthOfTarget, GameObject* hitTarget, const std::string& name);
  // The health the bar shows now; -1 when no fighter is shown.
  int shownHealth() const;

 protected:
  void start() override;
  void onGUI() override;

 private:
  Gui* gui_ = nullptr;
  Handle<Component> source_;  // the target's component that reports its health
  const FighterHealth* health_ = nullptr;
  double lastHit_ = -1e9;
};

}  // namespace sd
