#include "platform/audio/engine_sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace sd {

void EngineSound::describe(Describer<EngineSound>& d) {
  SD_FIELD(d, idlePitch);
  SD_FIELD(d, pitchPerSpeed);
  SD_FIELD(d, maxPitch);
}
SD_REGISTER_COMPONENT(EngineSound);

void EngineSound::start() {
  source_ = gameObject().getComponent<AudioSource>();
  last_ = transform().position();
}

void EngineSound::update() {
  const float dt = world().time().deltaTime;
  const Vec3 p = transform().position();
  if (dt > 0) {
    // Smoothed over about a tenth of a second: a bump or a teleport does not make it howl.
    const float measured = (p - last_).length() / dt;
    speed_ += (measured - speed_) * std::min(1.0f, dt * 10);
  }
  last_ = p;
  if (AudioSource* s = source_.get())
    s->pitch = std::clamp(idlePitch + pitchPerSpeed * speed_, idlePitch, maxPitch);
}

}  // namespace sd
