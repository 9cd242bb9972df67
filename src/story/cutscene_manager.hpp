#pragma once
// The cut-scene camera mover: flies its own object (the cut-scene camera) from a shot's start
// point towards the shot's actor for a given time, then switches itself off.
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

// One shot: what the camera looks at and where it starts.
struct Scenes {
  Handle<GameObject> actor;
  Handle<GameObject> initialPoint;
  static void describe(Describer<Scenes>& d);
};

class CutsceneManager : public Component {
 public:
  bool started = false;       // true while the camera moves
  int questNo = 0;            // the running shot, an index of `scene`
  float speed = 0;            // units per second along the camera's forward
  std::vector<Scenes> scene;  // one shot per quest index

  // Moves for `time` - 0.5 seconds, stands for one more, then switches the camera off.
  void StartCutscene(int quest, float time);

  static void describe(Describer<CutsceneManager>& d);

 protected:
  void update() override;

 private:
  Routine shot(float time);
  const Scenes* current() const;
};

}  // namespace sd
