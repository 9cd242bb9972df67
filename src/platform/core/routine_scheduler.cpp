#include "platform/core/routine_scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace sd {

RoutineScheduler::~RoutineScheduler() {
  // Frames before their tasks, as in compact().
  for (auto& t : tasks_) t->root.destroyFrame();
}

uint32_t RoutineScheduler::start(const Component& owner, Routine routine) {
  if (!routine.handle()) return 0;
  auto task = std::make_unique<RoutineTask>(std::move(routine));
  RoutineTask& t = *task;
  t.scheduler = this;
  t.owner = &owner;
  t.object = &owner.gameObject();
  t.id = nextId_++;
  t.root.handle().promise().task = &t;
  t.leaf = t.root.handle();
  tasks_.push_back(std::move(task));
  resume(t);
  const bool ended = t.finished || t.cancelled;
  const uint32_t id = t.id;
  if (depth_ == 0) compact();
  return ended ? 0 : id;
}

void RoutineScheduler::resume(RoutineTask& t) {
  ++depth_;
  RoutineTask* const outer = current_;  // a routine may start another one
  current_ = &t;
  t.leaf.resume();
  current_ = outer;
  --depth_;
  if (t.error) {
    std::string what = "an exception that is not a std::exception";
    try {
      std::rethrow_exception(std::exchange(t.error, nullptr));
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    log::error("'{}': a routine of {} stopped on an exception: {}", t.object->path(), t.owner->typeName(),
               what);
  }
}

bool RoutineScheduler::ready(const RoutineTask& t) const {
  if (time_.frameCount <= t.suspendedFrame) return false;  // never twice in the frame it waited
  switch (t.wake.kind) {
    case Wake::Kind::NextFrame:
      return true;
    case Wake::Kind::ScaledTime:
      return time_.time >= t.wake.at;
    case Wake::Kind::RealTime:
      return time_.unscaledTime >= t.wake.at;
    case Wake::Kind::Condition:
      return t.wake.condition();
  }
  return false;
}

void RoutineScheduler::run() {
  ++depth_;
  // Index loops: routines and calls started during the phase are appended and run too when
  // ready (a freshly started routine is never ready in the frame it waited).
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.finished || t.cancelled || !ready(t)) continue;
    resume(t);
  }
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (delayed_[i].cancelled || time_.time < delayed_[i].due) continue;
    if (!ObjectRegistry::instance().alive(delayed_[i].ownerId)) {
      delayed_[i].cancelled = true;
      continue;
    }
    if (delayed_[i].repeat > 0)
      delayed_[i].due += delayed_[i].repeat;
    else
      delayed_[i].cancelled = true;
    auto fn = delayed_[i].fn;  // the call may append to delayed_
    fn();
  }
  --depth_;
  if (depth_ == 0) compact();
}

void RoutineScheduler::compact() {
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
  auto ended = [](const auto& t) { return t->finished || t->cancelled; };
  if (std::none_of(tasks_.begin(), tasks_.end(), ended)) return;
  // Out of the list first: the cleanups of cut routines may start new routines.
  for (auto& t : tasks_)
    if (ended(t)) ending_.push_back(std::move(t));
  std::erase(tasks_, nullptr);
  ++depth_;  // no compaction from inside a cleanup
  // Each frame goes before its task, so the guards in it still see why it ended.
  for (auto& t : ending_) t->root.destroyFrame();
  ending_.clear();
  --depth_;
}

void RoutineScheduler::stop(uint32_t id) {
  for (auto& t : tasks_)
    if (t->id == id) t->cancelled = true;
  if (depth_ == 0) compact();
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner) t->cancelled = true;
  if (depth_ == 0) compact();
}

void RoutineScheduler::stopOnObject(const GameObject& object) {
  for (auto& t : tasks_)
    if (t->object == &object) t->cancelled = true;
  if (depth_ == 0) compact();
}

bool RoutineScheduler::running(uint32_t id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [id](const auto& t) { return t->id == id && !t->finished && !t->cancelled; });
}

uint32_t RoutineScheduler::invoke(const Component& owner, std::function<void()> fn, double delay,
                                  double repeat) {
  const uint32_t id = nextId_++;
  delayed_.push_back(Delayed{id, &owner, owner.id(), std::move(fn), time_.time + delay, repeat});
  return id;
}

void RoutineScheduler::cancelInvoke(uint32_t id) {
  for (auto& d : delayed_)
    if (d.id == id) d.cancelled = true;
}

void RoutineScheduler::cancelInvokesOf(const Component& owner) {
  for (auto& d : delayed_)
    if (d.owner == &owner) d.cancelled = true;
}

bool RoutineScheduler::isInvoking(const Component& owner) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.owner == &owner && !d.cancelled; });
}

size_t RoutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                           [](const auto& t) { return !t->finished && !t->cancelled; }));
}

}  // namespace sd
