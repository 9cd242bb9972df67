/*
 * Passes control between the frames of nested coroutines, which share one RoutineTask. Awaiting a
 * routine enters its frame and makes it the task's leaf; when it ends normally, its caller becomes
 * the leaf again. A timed wait records in task->wake what ends it and gives control back to the
 * scheduler, which later resumes the leaf.
 */
#include "platform/core/routine.hpp"

#include <cassert>
#include <exception>

#include "platform/core/component.hpp"
#include "platform/core/routine_scheduler.hpp"
#include "platform/core/world.hpp"

namespace sd {

void Routine::promise_type::unhandled_exception() {
  assert(task && "a routine runs only when started through startRoutine");
  task->error = std::current_exception();
  task->cancelled = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.task->cancelled) return std::noop_coroutine();  // a nested step threw: its callers stop too
  if (p.continuation) {
    // With A awaiting B, B's end puts A back as the leaf and continues it within the same resume;
    // otherwise the next resume would target B's finished frame.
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
  // ready() needs a higher frame count than this: after a wait begun in frame 10, even Wait(0)
  // resumes in frame 11 at the earliest.
  t->suspendedFrame = t->scheduler->time().frameCount;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) const {
  suspendOn(h, Wake::Kind::ScaledTime, h.promise().task->scheduler->time().time + seconds_);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
  suspendOn(h, Wake::Kind::RealTime, h.promise().task->scheduler->time().unscaledTime + seconds_);
}

OnCutShort::OnCutShort(const Component& owner, std::function<void()> cleanup)
    : task_(owner.world().routines().current()),
      cleanup_(std::move(cleanup)),
      exceptions_(std::uncaught_exceptions()) {
  assert(task_ && "OnCutShort is declared inside a running routine");
}

OnCutShort::~OnCutShort() {
  if (!cleanup_) return;
  // During unwinding `cancelled` may still be false, as unhandled_exception runs after the body's
  // locals are gone, so the exception count has to reveal it; a stopped routine shows only
  // `cancelled`.
  if ((task_ && task_->cancelled) || std::uncaught_exceptions() > exceptions_) cleanup_();
}

// Clang 14 cannot emit a coroutine that is not a member function under the fuzz build's
// sanitizer coverage ("Cannot represent a difference across sections"); member coroutines are
// unaffected. This one goes uninstrumented there instead.
#if defined(__clang__)
#define SD_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define SD_NO_COVERAGE
#endif

SD_NO_COVERAGE Routine holdFlag(const Component& owner, bool& flag, double seconds) {
  flag = true;
  const auto lower = [&flag] { flag = false; };
  const OnCutShort release(owner, lower);
  co_await Wait(seconds);
  // The guard does nothing on a normal end, so the flag is lowered here too.
  flag = false;
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, Wake::Kind::NextFrame, 0); }

void Until::await_suspend(Routine::Handle h) {
  suspendOn(h, Wake::Kind::Condition, 0);
  // Must follow suspendOn, which clears the condition.
  h.promise().task->wake.condition = std::move(condition_);
}

}  // namespace sd
