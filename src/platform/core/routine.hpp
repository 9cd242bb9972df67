#pragma once
// Timed sequences as C++20 coroutines owned by a component.
//
//   Routine Door::open() {
//     anim.play("Open");
//     co_await Wait(2.0);            // two seconds of scaled game time
//     co_await NextFrame();
//     co_await Until(isClear);       // a named predicate, checked once a frame
//     co_await closeAgain();         // another Routine runs as a nested step
//   }
//   startRoutine(open());
//
// A started routine runs at once up to its first wait; later it resumes in the routine phase
// of a later frame. Deactivating or destroying the owner's object, or stopRoutine, cuts it
// short: its frame is destroyed where it waits, and the OnCutShort guards in scope run. A
// routine that throws is logged with its owner and cut short the same way; the other routines
// go on.
//
// g++ 12 destroys brace-initialised aggregate temporaries inside co_await twice: every
// awaitable here has a constructor; name lambdas in a local before awaiting Until().
#include <coroutine>
#include <functional>
#include <utility>

namespace sd {

class Component;
struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Ends the whole routine, nested steps and callers included (see RoutineScheduler).
    void unhandled_exception();
  };

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it as a step of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return h_; }
  // Destroys the coroutine where it waits; its locals' destructors run now.
  void destroyFrame() {
    if (h_) std::exchange(h_, {}).destroy();
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// What a suspended routine waits for before it resumes.
struct Wake {
  enum class Kind { NextFrame, ScaledTime, RealTime, Condition } kind = Kind::NextFrame;
  double at = 0;
  std::function<bool()> condition;
};

// Waits this many seconds of scaled game time (held while the time scale is 0).
class Wait {
 public:
  explicit Wait(double seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  double seconds_;
};

// Waits this many seconds of unscaled time.
class WaitRealtime {
 public:
  explicit WaitRealtime(double seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  double seconds_;
};

class NextFrame {
 public:
  NextFrame() = default;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs `cleanup` when the routine it is declared in is cut short while the guard is in scope:
// stopped, its owner deactivated or destroyed, or ended by an exception. A routine that goes
// past the guard's scope does not run it. Declare it in the routine's body, with a named
// lambda (the cleanup must not throw):
//
//   setTimeScale(0.4f);
//   const auto normalSpeed = [this] { setTimeScale(1); };
//   const OnCutShort restore(*this, normalSpeed);
class OnCutShort {
 public:
  OnCutShort(const Component& owner, std::function<void()> cleanup);
  ~OnCutShort();
  OnCutShort(const OnCutShort&) = delete;
  OnCutShort& operator=(const OnCutShort&) = delete;

 private:
  RoutineTask* task_;
  std::function<void()> cleanup_;
  int exceptions_;  // uncaught exceptions when made: more at destruction means unwinding
};

// Holds `flag` true for `seconds` of scaled game time, and false again when the routine ends or
// is cut short, so that a knock-back or a lunge cut short does not go on for ever once its
// owner comes back. `flag` is a member of `owner`, the component that starts the routine:
//
//   startRoutine(holdFlag(*this, flinch, 0.2));
Routine holdFlag(const Component& owner, bool& flag, double seconds);

// Resumes on the first later frame on which the condition holds.
class Until {
 public:
  explicit Until(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

}  // namespace sd
