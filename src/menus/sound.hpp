#pragma once
// The global mute toggle. The flag is run-wide; scenes read it at their start and mute their
// camera's audio source by it (this component does not re-apply it, it only shows it).
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

class Button;
class Text;

class sound : public Component {
 public:
  // Run-wide, false at the start of a run, not saved.
  static bool& muted(World& world);

  static void describe(Describer<sound>& d);

  std::string Mutesound;    // the sound button's picture while muted
  std::string UnMutesound;  // and while not muted
  Handle<Button> Soundbutton;
  Handle<GameObject> Maincam;  // holds the audio source to mute
  Handle<Text> label;          // optional: says "SOUND ON" or "SOUND OFF"

  void Mute();

 protected:
  void start() override;

 private:
  void showState(bool muted);
};

}  // namespace sd
