#pragma once
// The settings panel's way in from the game's menus: a button bound to "Open" asks the window
// to show its settings panel (F2 opens it too). Headless runs have no panel; the request waits.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class World;

struct SettingsRun {
  bool panelRequested = false;  // taken by the window when it shows the panel
};

class SettingsMenu final : public Component {
 public:
  static void describe(Describer<SettingsMenu>& d);
  void Open();
  // True once after Open; the window's panel asks each frame.
  static bool takeRequest(World& world);
};

}  // namespace sd
