#include "platform/animation/transform_track.hpp"

#include <algorithm>

#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"

namespace sd {

void TransformKey::describe(Describer<TransformKey>& d) {
  SD_FIELD(d, t);
  SD_FIELD(d, position);
  SD_FIELD(d, rotation);
}

void TransformTrack::awake() {
  animator_ = gameObject().getComponent<Animator>();
  if (!animator_)
    log::error("TransformTrack on '{}': no Animator on the object to play it", gameObject().path());
}

void TransformTrack::lateUpdate() {
  const Animator* a = animator_.get();
  const bool on = a && a->isActiveAndEnabled() && !keys.empty();
  if (!on) {
    playing_ = inState_ = false;
    return;
  }
  Transform& tr = transform();
  if (!playing_) {
    playing_ = true;
    startPosition_ = tr.localPosition();
    startRotation_ = tr.localRotation();
  }
  const AnimatorStateInfo current = a->currentState();
  // A few bytes hashed, and only for a track of one state: set from code after the track was
  // added, the name is read where it is used.
  if (!state.empty() && !current.isName(state)) {
    // Leaving its state ends the move on its last key: a state left as its time runs out was last
    // seen a frame short of it.
    if (inState_) place(keys.back().t);
    inState_ = false;
    return;
  }
  inState_ = true;
  place(current.valid ? current.normalizedTime * current.length : 0.0f);
}

void TransformTrack::place(float t) {
  Transform& tr = transform();
  // The pair of keys around t; the ends hold.
  const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                      [](float time, const TransformKey& k) { return time < k.t; });
  const TransformKey& b = after == keys.end() ? keys.back() : *after;
  const TransformKey& k = after == keys.begin() ? keys.front() : *(after - 1);
  const float span = b.t - k.t;
  const float f = span > 0 ? std::clamp((t - k.t) / span, 0.0f, 1.0f) : 0.0f;
  tr.setLocalPosition(startPosition_ + startRotation_ * lerp(k.position, b.position, f));
  if (const GameObject* target = lookAt.get())
    tr.lookAt(target->transform().position());
  else
    tr.setLocalRotation(startRotation_ * Quat::euler(lerp(k.rotation, b.rotation, f)));
}

void TransformTrack::describe(Describer<TransformTrack>& d) {
  SD_FIELD(d, keys);
  SD_FIELD(d, state);
  SD_FIELD(d, lookAt);
}
SD_REGISTER_COMPONENT(TransformTrack);

}  // namespace sd
