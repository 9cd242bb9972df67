#pragma once
// The ears of the game, on the camera the player looks through: placed sounds (an AudioSource
// with spatialBlend above 0) fade with their distance to it and pan to the side of it they
// stand on (its right is +X). With several enabled, the one enabled last is heard through; when
// every listener is off (a camera switched off for a moment), sounds are heard from where the
// last one was.
#include "platform/core/component.hpp"

namespace sd {

class Audio;

class AudioListener final : public Component {
 public:
  static void describe(Describer<AudioListener>& d);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Audio* audio_ = nullptr;
};

}  // namespace sd
