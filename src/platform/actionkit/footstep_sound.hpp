#pragma once
// Footfalls of a character walked by its CharacterMotor: the object's AudioSource plays `clip`
// once for every `stepLength` metres the character moves along the ground, so a walk, a run and
// a sprint each sound at their own pace, and standing, jumping, falling or flying is silent.
// The distance is measured from the object's own placement frame to frame; a jump of more than
// kTeleport metres in one frame (a respawn, a cut-scene placing the player) counts as none.
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class AudioSource;
class CharacterMotor;

class FootstepSound final : public Component {
 public:
  static void describe(Describer<FootstepSound>& d);
  static constexpr float kTeleport = 2;  // metres in one frame

  AudioClip clip;
  float stepLength = 0.8f;  // metres between footfalls
  float volume = 0.5f;      // of each footfall, times the source's volume

 protected:
  void start() override;
  void update() override;

 private:
  Handle<CharacterMotor> motor_;
  Handle<AudioSource> source_;
  Vec3 last_;
  float travelled_ = 0;  // metres since the last footfall
};

}  // namespace sd
