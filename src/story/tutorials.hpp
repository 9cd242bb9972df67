#pragma once
// The tutorial pages shown instead of the quest at the first level after a reset. Each OK
// shows the next page; the OK on the last page starts the quest.
#include "platform/core/reflect.hpp"

namespace sd {

class Image;

class Tutorials : public Component {
 public:
  Handle<Image> tutorialPanel;  // its children are the pages, in order
  Handle<GameObject> joystick;  // shown while the pages are up
  int progress = 0;             // the next page to show

  // Marks the tutorial done on the first call already, so an unfinished tutorial is not
  // shown again.
  void tutorialOk();

  static void describe(Describer<Tutorials>& d);
};

}  // namespace sd
