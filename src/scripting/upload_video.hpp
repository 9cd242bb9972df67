#pragma once
// The video upload's panel, animated every frame: while the director's upload is under way the
// bar grows by half a unit a frame (200 frames from 0 to 100, whatever the frame time); once it
// reads 100 or more the follow-up starts, once per upload: the counters climb for 4 seconds of
// game time, then the panel closes and the level is won. While they climb the likes rise by 4
// a frame and the followers and subscribers follow them, 2 and 3 below.
#include "platform/core/reflect.hpp"

namespace sd {

class Slider;
class Text;

class uploadVideo : public Component {
 public:
  static void describe(Describer<uploadVideo>& d);

 protected:
  void start() override;
  void update() override;

 private:
  Routine followUp();

  // The director's widgets, taken when the scene starts.
  Handle<Slider> uploadSlider;
  Handle<Text> likeText;
  Handle<Text> followText;
  Handle<Text> subscribeText;
  bool followUpStarted_ = false;  // for the upload under way; cleared once it is over
};

}  // namespace sd
