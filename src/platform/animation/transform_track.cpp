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
    // Leaving its state ends the move on its last key (a state left as its time runs out was
    // last seen a frame short of it), unless the next state's track carries on from here.
    if (inState_ && !takenOver(current)) place(keys.back().t);
    inState_ = false;
    return;
  }
  if (!state.empty() && !inState_) entryTime_ = timeNearestPose();
  inState_ = true;
  place(entryTime_ + (current.valid ? current.normalizedTime * current.length : 0.0f));
}

bool TransformTrack::takenOver(const AnimatorStateInfo& current) const {
  // Only when the base layer changes state, so the object's few components are walked then.
  for (const auto& c : gameObject().components()) {
    if (c.get() == this || c->destroyed()) continue;
    const auto* other = dynamic_cast<const TransformTrack*>(c.get());
    if (other && other->isActiveAndEnabled() && !other->keys.empty() && !other->state.empty() &&
        current.isName(other->state))
      return true;
  }
  return false;
}

namespace {
// Where the keys put the object `t` seconds in, as offsets from its start.
struct KeyPose {
  Vec3 position;
  Vec3 rotation;
};
KeyPose poseAt(const std::vector<TransformKey>& keys, float t) {
  // The pair of keys around t; the ends hold.
  const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                      [](float time, const TransformKey& k) { return time < k.t; });
  const TransformKey& b = after == keys.end() ? keys.back() : *after;
  const TransformKey& k = after == keys.begin() ? keys.front() : *(after - 1);
  const float span = b.t - k.t;
  const float f = span > 0 ? std::clamp((t - k.t) / span, 0.0f, 1.0f) : 0.0f;
  return {lerp(k.position, b.position, f), lerp(k.rotation, b.rotation, f)};
}
}  // namespace

float TransformTrack::timeNearestPose() const {
  const Transform& tr = transform();
  const Quat back = startRotation_.inverse();
  const Vec3 position = back * (tr.localPosition() - startPosition_);
  const Quat rotation = back * tr.localRotation();
  const bool turns = !lookAt.get();  // a track facing a target keeps no turn of its own
  // Metres, and radians of turn (a door's leaf turns, its hinge stays).
  auto distance = [&](float t) {
    const KeyPose p = poseAt(keys, t);
    const float turn = turns ? angleBetween(Quat::euler(p.rotation), rotation) * kDeg2Rad : 0.0f;
    return (p.position - position).lengthSquared() + turn * turn;
  };
  float best = keys.front().t;
  float bestDistance = distance(best);
  // Between two keys the pose moves one way, so the distance falls and then rises: narrowed down
  // by thirds, each pair of keys in turn.
  for (size_t i = 1; i < keys.size(); ++i) {
    float lo = keys[i - 1].t, hi = keys[i].t;
    for (int step = 0; step < 24 && hi - lo > 1e-5f; ++step) {
      const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
      if (distance(a) <= distance(b))
        hi = b;
      else
        lo = a;
    }
    const float t = 0.5f * (lo + hi);
    if (const float d = distance(t); d < bestDistance - 1e-7f) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

void TransformTrack::place(float t) {
  Transform& tr = transform();
  const KeyPose p = poseAt(keys, t);
  tr.setLocalPosition(startPosition_ + startRotation_ * p.position);
  if (const GameObject* target = lookAt.get())
    tr.lookAt(target->transform().position());
  else
    tr.setLocalRotation(startRotation_ * Quat::euler(p.rotation));
}

void TransformTrack::describe(Describer<TransformTrack>& d) {
  SD_FIELD(d, keys);
  SD_FIELD(d, state);
  SD_FIELD(d, lookAt);
}
SD_REGISTER_COMPONENT(TransformTrack);

}  // namespace sd
