#pragma once
// A keyframed move of its object (a camera's dolly, a prop's swing) played by the Animator on
// the same object: while that animator is enabled the object follows the keys by the time its
// base layer has spent in its current state, and holds wherever it is while the animator is
// disabled. The keys are offsets from where the object stood when its animator came on, so a
// move plays from wherever the scene or the story has put the object.
//
// A track may belong to one state of the base layer: its keys then play only while the layer is
// in that state, the object ends on the last key when the layer leaves it, and holds there in
// the others; so a door can swing open in one state and shut in another, each by its own track
// on the same object. A track entering its state carries on from where the object is: it starts
// at the time of its keys whose pose is nearest, so a door re-opened while it shuts swings open
// from where its leaf is. A track left for a state whose own track takes the object over does
// not end on its last key.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Animator;
struct AnimatorStateInfo;

struct TransformKey {
  float t = 0;    // seconds into the state, at speed 1
  Vec3 position;  // metres along the object's own axes as they were at the start
  Vec3 rotation;  // Euler degrees turned after the start rotation
  static void describe(Describer<TransformKey>& d);
};

class TransformTrack : public Component {
 public:
  static void describe(Describer<TransformTrack>& d);

  std::vector<TransformKey> keys;  // by rising time; before the first and after the last they hold
  std::string state;               // the base layer's state the keys play in; empty: every state
  // While set, the object faces it instead of turning by the keys.
  Handle<GameObject> lookAt;

 protected:
  void awake() override;
  void lateUpdate() override;
  void onDisable() override { playing_ = false; }

 private:
  Handle<Animator> animator_;
  void place(float t);  // the object where the keys put it `t` seconds in
  // The time of the keys whose pose is nearest the object's own; the earliest of equals.
  float timeNearestPose() const;
  // Another track on the object plays in the base layer's state `current`.
  bool takenOver(const AnimatorStateInfo& current) const;

  bool playing_ = false;  // the animator was on last frame
  bool inState_ = false;  // the base layer was in `state` last frame
  float entryTime_ = 0;   // seconds into the keys where the move started on entering `state`
  Vec3 startPosition_;
  Quat startRotation_;
};

}  // namespace sd
