#include "platform/actionkit/footstep_sound.hpp"

#include <cmath>

#include "platform/actionkit/character_motor.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"

namespace sd {

void FootstepSound::describe(Describer<FootstepSound>& d) {
  SD_FIELD(d, clip);
  SD_FIELD(d, stepLength);
  SD_FIELD(d, volume);
}
SD_REGISTER_COMPONENT(FootstepSound);

void FootstepSound::start() {
  motor_ = gameObject().getComponent<CharacterMotor>();
  source_ = gameObject().getComponent<AudioSource>();
  last_ = transform().position();
}

void FootstepSound::update() {
  const Vec3 p = transform().position();
  const Vec3 moved{p.x - last_.x, 0, p.z - last_.z};
  last_ = p;
  const CharacterMotor* motor = motor_.get();
  // A disabled motor is flight's or a cut-scene's: the character is not walking.
  if (!motor || !motor->isActiveAndEnabled() || !motor->grounded) return;
  const float metres = moved.length();
  if (metres > kTeleport) return;
  travelled_ += metres;
  if (travelled_ < stepLength) return;
  travelled_ = std::fmod(travelled_, stepLength);
  // A source switched off on purpose (a story intro silencing the player) stays quiet.
  if (AudioSource* s = source_.get(); s && s->isActiveAndEnabled() && !clip.empty())
    s->playOneShot(clip, volume);
}

}  // namespace sd
