/*
 * Runs a controller's state machine, one playback record per layer, over a set of parameter values
 * that all layers share. The controller is shared and only describes states and transitions; what
 * changes lives in values_ and layers_, which run parallel to its parameter and layer lists. Each
 * frame advance moves every layer on, finishes a running cross-fade or looks for a transition to
 * take. Game code steers this by setting parameters, or directly through play and crossFade.
 * Without a controller the calls do nothing or return neutral values.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

void Animator::describe(Describer<Animator>& d) {
  SD_FIELD(d, controller);
  SD_FIELD(d, speed);
  SD_FIELD(d, updateMode);
  d.op("Play", &Animator::playByName);
  d.op("SetTrigger", &Animator::setTriggerByName);
}
SD_REGISTER_COMPONENT(Animator);

// --- life cycle ------------------------------------------------------------------------------

void Animator::awake() {
  system_ = world().system<AnimationSystem>();
  if (!system_)
    log::error("object '{}': the world has no animation service; its Animator stays still",
               gameObject().path());
  loadController();
}

void Animator::onEnable() {
  if (system_) system_->add(*this);
  // Parameters go back to their defaults here, so values set while the component was disabled do
  // not survive enabling it.
  reset();
}

void Animator::onDisable() {
  if (system_) system_->remove(*this);
}

void Animator::setController(std::string name) {
  controller = std::move(name);
  // Loading must come before the reset: it sizes the arrays for the new controller, and the reset
  // then fills them with its defaults and enters its default states.
  loadController();
  reset();
}

void Animator::loadController() {
  // Without a service or a name the controller is null and both arrays become empty, which the
  // other methods rely on.
  controller_ = system_ && !controller.empty() ? system_->controller(controller) : nullptr;
  // Sized once here, so that the frame never allocates.
  values_.assign(controller_ ? controller_->parameters.size() : 0, 0.0);
  layers_.assign(controller_ ? controller_->layers.size() : 0, LayerPlayback{});
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
  goal_(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
  goal_(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setLookAtWeight(float weight) { lookWeight_ = std::clamp(weight, 0.0f, 1.0f); }

void Animator::reset() {
  // Done before the controller test, so the reach and look weights are cleared even when nothing
  // can play.
  for (AnimatorIKGoal& g : goals_) g.positionWeight = g.rotationWeight = 0;
  lookWeight_ = 0;
  if (!controller_) return;
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    layers_[i] = LayerPlayback{};
    layers_[i].weight = layer.weight;
    if (layer.defaultState >= 0) enter(layers_[i], layer.defaultState, 0);
  }
}

// --- the frame -------------------------------------------------------------------------------

void Animator::advance(float scaledDt, float unscaledDt) {
  if (!controller_) return;
  const float dt = (updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt) * speed;
  // Layers advance in order over the same values, so a trigger used up by layer 0 is already
  // cleared when layer 1 looks at it.
  for (size_t i = 0; i < layers_.size(); ++i) advanceLayer(controller_->layers[i], layers_[i], dt);
}

void Animator::advanceLayer(const AnimatorLayer& layer, LayerPlayback& p, float dt) {
  if (p.state < 0) return;
  const AnimatorState& current = layer.states[static_cast<size_t>(p.state)];
  // State times are normalized, with 1 for one full pass. A state of 0.5 seconds at speed 1 gains
  // 0.2 in a frame of 0.1 seconds.
  p.time += dt * current.speed / current.length();
  if (p.next >= 0) {
    const AnimatorState& next = layer.states[static_cast<size_t>(p.next)];
    p.nextTime += dt * next.speed / next.length();
    // The fade is measured in seconds, not in passes. It uses the same dt, so the animator's speed
    // shortens or stretches it as well.
    p.fadeElapsed += dt;
    if (p.fadeElapsed >= p.fadeDuration) {
      const float t = p.nextTime;
      // The new state goes on from the time it reached during the fade. Exit points passed
      // meanwhile are not made up: entering at 0.3 with an exit time of 0.2, the transition waits
      // for 1.2.
      enter(p, p.next, t);
    }
    return;  // a cross-fade is not interrupted
  }
  const float before = p.checkedTime;
  // The window from the last check to now is fixed once for the frame, so all transitions below
  // are judged on the same span.
  p.checkedTime = p.time;
  // Transitions from any state go before the state's own, and within each list the first ready one
  // wins.
  for (const AnimatorTransition& t : layer.anyStateTransitions) {
    // Without this a condition that stays true would enter the same state again and again.
    if (t.to == p.state && !t.canTransitionToSelf) continue;
    if (ready(t, p, before)) return take(t, p);
  }
  for (const AnimatorTransition& t : current.transitions)
    if (ready(t, p, before)) return take(t, p);
}

namespace {
bool holds(const AnimatorCondition& c, double value) {
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      return value == 0;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
  }
  return false;
}
}  // namespace

bool Animator::ready(const AnimatorTransition& t, const LayerPlayback& p, float before) const {
  if (t.hasExitTime) {
    if (t.exitTime >= 1) {
      // From an exit time of 1 upward the test is a plain threshold. Once reached it stays true,
      // so the transition can still fire later, when its conditions come to hold.
      if (p.time < t.exitTime) return false;
    } else {
      // Passes of the fraction exitTime reached by a normalized time x: 0 below it, then one
      // more per loop. The transition may fire in the frame that adds a pass.
      auto passes = [e = t.exitTime](float x) { return x < e ? 0.0f : std::floor(x - e) + 1; };
      // With exitTime 0.75, going from 0.7 to 0.8 raises the count from 0 to 1, and from 1.7 to
      // 1.8 from 1 to 2, so both frames qualify. If the conditions fail in such a frame, the next
      // chance is one loop later.
      if (passes(p.time) <= passes(before)) return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!holds(c, values_[static_cast<size_t>(c.parameter)])) return false;
  return true;
}

void Animator::take(const AnimatorTransition& t, LayerPlayback& p) {
  // Taking the transition uses up its triggers, so one setTrigger causes one transition. Other
  // parameter types keep their values, as do triggers that this transition does not name.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0;
  // Without a duration the state changes at once. Otherwise the old state stays current until
  // advanceLayer ends the fade.
  if (t.duration <= 0) return enter(p, t.to, 0);
  p.next = t.to;
  p.nextTime = 0;
  p.fadeElapsed = 0;
  p.fadeDuration = t.duration;
}

void Animator::enter(LayerPlayback& p, int state, float normalizedTime) const {
  p.state = state;
  p.time = normalizedTime;
  // Just below the start, so that an exit time equal to it counts as reached.
  p.checkedTime = normalizedTime - 1e-6f;
  // Entering a state also drops any fade in progress, which is how play interrupts one.
  p.next = -1;
  p.nextTime = p.fadeElapsed = p.fadeDuration = 0;
}

// --- parameters ------------------------------------------------------------------------------

namespace {
bool isFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }
bool isInt(AnimatorParameterType t) { return t == AnimatorParameterType::Int; }
bool isBool(AnimatorParameterType t) { return t == AnimatorParameterType::Bool; }
bool isTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }
bool isFlag(AnimatorParameterType t) { return isBool(t) || isTrigger(t); }
}  // namespace

// Returns -1 for an unknown parameter or one of the wrong type, and callers then skip the write or
// return a neutral value. The report is keyed by the hash on the shared controller, not on this
// animator.
int Animator::parameterIndex(AnimatorId id, bool (*fits)(AnimatorParameterType),
                             std::string_view wanted) const {
  if (!controller_) return -1;
  const int i = controller_->parameterIndex.find(id.hash);
  if (i >= 0 && fits(controller_->parameters[static_cast<size_t>(i)].type)) return i;
  if (controller_->firstReport(AnimatorController::Report::Parameter, id.hash)) {
    if (i < 0)
      log::error("object '{}': animator controller '{}' has no parameter '{}'", gameObject().path(),
                 controller_->name, id.name);
    else
      log::error("object '{}': parameter '{}' of animator controller '{}' is not a {}", gameObject().path(),
                 id.name, controller_->name, wanted);
  }
  return -1;
}

void Animator::setBool(AnimatorId parameter, bool value) {
  if (const int i = parameterIndex(parameter, isBool, "bool"); i >= 0)
    values_[static_cast<size_t>(i)] = value;
}

void Animator::setInteger(AnimatorId parameter, int value) {
  if (const int i = parameterIndex(parameter, isInt, "int"); i >= 0) values_[static_cast<size_t>(i)] = value;
}

void Animator::setFloat(AnimatorId parameter, float value) {
  if (const int i = parameterIndex(parameter, isFloat, "float"); i >= 0)
    values_[static_cast<size_t>(i)] = value;
}

void Animator::setTrigger(AnimatorId parameter) {
  // The value stays set until a transition uses it, resetTrigger clears it or a reset restores the
  // default.
  if (const int i = parameterIndex(parameter, isTrigger, "trigger"); i >= 0)
    values_[static_cast<size_t>(i)] = 1;
}

void Animator::resetTrigger(AnimatorId parameter) {
  if (const int i = parameterIndex(parameter, isTrigger, "trigger"); i >= 0)
    values_[static_cast<size_t>(i)] = 0;
}

bool Animator::getBool(AnimatorId parameter) const {
  // Reading accepts triggers too, so code can see whether one is still pending; setBool accepts
  // only real bools.
  const int i = parameterIndex(parameter, isFlag, "bool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

int Animator::getInteger(AnimatorId parameter) const {
  const int i = parameterIndex(parameter, isInt, "int");
  // Values are stored as doubles, which hold every 32-bit integer exactly, so the cast gives back
  // what setInteger stored.
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

float Animator::getFloat(AnimatorId parameter) const {
  const int i = parameterIndex(parameter, isFloat, "float");
  return i >= 0 ? static_cast<float>(values_[static_cast<size_t>(i)]) : 0.0f;
}

// --- states and layers -----------------------------------------------------------------------

const AnimatorLayer* Animator::layerAt(int layer) const {
  if (!controller_) return nullptr;
  // A layer found here is a valid index into layers_ as well, since loadController gives both the
  // same size. Callers index layers_ without another check.
  if (layer >= 0 && static_cast<size_t>(layer) < controller_->layers.size())
    return &controller_->layers[static_cast<size_t>(layer)];
  if (controller_->firstReport(AnimatorController::Report::Layer, static_cast<uint32_t>(layer)))
    log::error("object '{}': animator controller '{}' has no layer {}", gameObject().path(),
               controller_->name, layer);
  return nullptr;
}

int Animator::stateIndex(const AnimatorLayer& layer, int layerIndex, AnimatorId id) const {
  const int i = layer.stateIndex.find(id.hash);
  if (i < 0 && controller_->firstReport(AnimatorController::Report::State, id.hash))
    log::error("object '{}': layer {} of animator controller '{}' has no state '{}'", gameObject().path(),
               layerIndex, controller_->name, id.name);
  return i;
}

void Animator::play(AnimatorId state, int layer, float normalizedTime) {
  const AnimatorLayer* l = layerAt(layer);
  if (!l) return;
  // The time is kept as given above 0 and not wrapped: 1.5 starts halfway through the second pass.
  if (const int s = stateIndex(*l, layer, state); s >= 0)
    enter(layers_[static_cast<size_t>(layer)], s, std::max(normalizedTime, 0.0f));
}

void Animator::crossFade(AnimatorId state, float duration, int layer) {
  const AnimatorLayer* l = layerAt(layer);
  if (!l) return;
  const int s = stateIndex(*l, layer, state);
  if (s < 0) return;
  LayerPlayback& p = layers_[static_cast<size_t>(layer)];
  // Asking again for the state already being faded to changes nothing, so repeated calls do not
  // restart the fade.
  if (p.next == s) return;
  // With no current state there is nothing to fade from, so the target is entered directly.
  if (duration <= 0 || p.state < 0) return enter(p, s, 0);
  // A fade to another state is replaced here: its target is dropped, and the new fade starts from
  // the state that is still current.
  p.next = s;
  p.nextTime = 0;
  p.fadeElapsed = 0;
  p.fadeDuration = duration;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

void Animator::setLayerWeight(int layer, float weight) {
  if (layerAt(layer)) layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::getLayerWeight(int layer) const {
  return layerAt(layer) ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

AnimatorStateInfo Animator::stateInfo(const AnimatorLayer& layer, int state, float time) const {
  if (state < 0) return {};
  const AnimatorState& s = layer.states[static_cast<size_t>(state)];
  return AnimatorStateInfo{true, s.name, s.hash, s.clip.name, time, s.length(), s.speed, s.loop};
}

AnimatorStateInfo Animator::currentState(int layer) const {
  const AnimatorLayer* l = layerAt(layer);
  if (!l) return {};
  const LayerPlayback& p = layers_[static_cast<size_t>(layer)];
  return stateInfo(*l, p.state, p.time);
}

AnimatorStateInfo Animator::nextState(int layer) const {
  const AnimatorLayer* l = layerAt(layer);
  if (!l) return {};
  const LayerPlayback& p = layers_[static_cast<size_t>(layer)];
  // Outside a fade p.next is -1, and stateInfo turns that into a default result.
  return stateInfo(*l, p.next, p.nextTime);
}

bool Animator::isInTransition(int layer) const {
  return layerAt(layer) && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::transitionProgress(int layer) const {
  if (!isInTransition(layer)) return 0;
  const LayerPlayback& p = layers_[static_cast<size_t>(layer)];
  // A fade of 0.4 seconds that has run for 0.1 gives 0.25.
  return p.fadeDuration > 0 ? std::min(p.fadeElapsed / p.fadeDuration, 1.0f) : 1.0f;
}

std::span<const AnimatorClipInfo> Animator::currentClips(int layer) const {
  const AnimatorLayer* l = layerAt(layer);
  if (!l) return {};
  const LayerPlayback& p = layers_[static_cast<size_t>(layer)];
  if (p.state < 0) return {};
  const AnimatorState& s = l->states[static_cast<size_t>(p.state)];
  if (s.clip.empty()) return {};
  // The result lives in the layer's own record, so no allocation is needed. The span shows the
  // latest call's values for that layer and must not be kept across setController, which rebuilds
  // the records.
  p.clip.clip = &s.clip;
  // Only the outgoing state's clip is reported, with the weight it has left: 0.1 seconds into a
  // fade of 0.4 gives 0.75. The division needs no zero test, because p.next is set only together
  // with a duration above 0.
  p.clip.weight = p.next >= 0 ? 1.0f - std::min(p.fadeElapsed / p.fadeDuration, 1.0f) : 1.0f;
  return {&p.clip, 1};
}

}  // namespace sd
