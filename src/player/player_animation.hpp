#pragma once
// Locomotion clips for a player model without a state-machine animator: each frame the first
// that applies of jump (in the air), right, left (strafing wins), run, back and idle is
// cross-faded in over 0.3 s. Its presence puts the player's attacks, rolls and hurt on the
// legacy clip path.
#include "platform/animation/animation_clip.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class Animation;
class CharacterController;

class PlayerAnimationC : public Component {
 public:
  static void describe(Describer<PlayerAnimationC>& d);

  float runMaxAnimationSpeed = 1;
  float backMaxAnimationSpeed = 1;
  float sprintAnimationSpeed = 1.5f;
  Handle<GameObject> player;
  Handle<GameObject> mainModel;
  AnimationClip idle, run, right, left, back, jump, hurt;

  // Takes the model from the attack component again and re-applies the playback speeds
  // (after the inventory has put a weapon's clips in place).
  void AnimationSpeedSet();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  Handle<Animation> legacy_;
  Handle<CharacterController> controller_;
};

}  // namespace sd
