#pragma once
// A vehicle's engine note: the AudioSource on the same object plays the engine's loop, and its
// pitch follows how fast the object moves (measured from its own placement frame to frame, so
// any car, driven or traffic, sounds the same way).
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AudioSource;

class EngineSound final : public Component {
 public:
  static void describe(Describer<EngineSound>& d);

  float idlePitch = 0.8f;
  float pitchPerSpeed = 0.035f;  // pitch added per metre a second
  float maxPitch = 2.2f;

  float speed() const { return speed_; }  // metres a second, smoothed

 protected:
  void start() override;
  void update() override;

 private:
  Handle<AudioSource> source_;
  Vec3 last_;
  float speed_ = 0;
};

}  // namespace sd
