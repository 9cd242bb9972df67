#pragma once
// The number that jumps off a fighter when a hit lands: `text` rises `riseSpeed` units a
// second from where the popup was made and the object removes itself after `duration`
// seconds of game time. Drawn by the GUI pass at the main camera's view of its position.
#include <string>

#include "platform/actionkit/spawn.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/gui.hpp"

namespace sd {

class DamagePopup : public Component, public Recyclable {
 public:
  static void describe(Describer<DamagePopup>& d);

  std::string text;
  float duration = 0.8f;
  float riseSpeed = 1.5f;
  GuiStyle style{20, Color{1, 0.9f, 0.2f, 1}, TextAnchor::MiddleCenter};

  void recycle(const Component& original) override;

 protected:
  void start() override;
  void update() override;
  void onGUI() override;

 private:
  Gui* gui_ = nullptr;
  float age_ = 0;
};

}  // namespace sd
