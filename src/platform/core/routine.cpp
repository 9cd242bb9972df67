#include "platform/core/routine.hpp"

#include <cassert>

#include "platform/core/routine_scheduler.hpp"

namespace sd {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    p.task->leaf = p.continuation;
    return p.continuation;
  }
  p.task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  h_.promise().task = task;
  h_.promise().continuation = parent;
  task->leaf = h_;
  return h_;
}

namespace {
void suspendOn(Routine::Handle h, Wake::Kind kind, double at) {
  RoutineTask* t = h.promise().task;
  assert(t && "a routine waits only when started through startRoutine");
  t->wake.kind = kind;
  t->wake.at = at;
  t->wake.condition = nullptr;
  t->suspendedFrame = t->scheduler->time().frameCount;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) const {
  suspendOn(h, Wake::Kind::ScaledTime, h.promise().task->scheduler->time().time + seconds_);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
  suspendOn(h, Wake::Kind::RealTime, h.promise().task->scheduler->time().unscaledTime + seconds_);
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, Wake::Kind::NextFrame, 0); }

void Until::await_suspend(Routine::Handle h) {
  suspendOn(h, Wake::Kind::Condition, 0);
  h.promise().task->wake.condition = std::move(condition_);
}

}  // namespace sd
