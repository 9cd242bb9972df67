#pragma once
// An on-screen action button that is a key: while a finger holds it, the key `key` is held
// (queued to the input as a key press and released when the finger lifts or is taken away),
// so the game reads the same named buttons whether the player taps the screen or the keyboard.
// It can also run scene bindings when it is pressed and when it is let go (`onPress`,
// `onRelease`, written like a button's click bindings), for controls held down by hand.
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/pointer_target.hpp"

namespace sd {

class TouchButton : public PointerTarget {
 public:
  static void describe(Describer<TouchButton>& d);

  std::string key;  // empty: no key, only the bindings
  ClickEvent onPress, onRelease;

  bool held() const { return finger_ >= 0; }
  bool keepsDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { release(); }

 protected:
  void awake() override;
  void onDisable() override { release(); }

 private:
  void release();
  int finger_ = -1;
};

}  // namespace sd
