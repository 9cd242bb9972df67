#pragma once
// Keeps the running routines and delayed calls of one world and resumes them once a frame,
// after the updates. Everything runs on the main thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"

namespace sd {

class Component;
class GameObject;
class RoutineScheduler;

struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  const Component* owner = nullptr;
  const GameObject* object = nullptr;
  uint32_t id = 0;
  Routine root;
  std::coroutine_handle<> leaf;  // the innermost nested routine, the one to resume
  Wake wake;
  uint64_t suspendedFrame = 0;
  bool finished = false;
  bool cancelled = false;    // cut short; its frame is destroyed at the next compaction
  std::exception_ptr error;  // what ended it, until the scheduler has logged it
  explicit RoutineTask(Routine r) : root(std::move(r)) {}
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; returns an id for stop(), 0 when it
  // finished within that first run.
  uint32_t start(const Component& owner, Routine routine);
  // Cut the routine short; outside the routine phase its cleanups run before these return.
  void stop(uint32_t id);
  void stopOwnedBy(const Component& owner);
  void stopOnObject(const GameObject& object);
  // True while the routine started with this id has neither finished nor been cut short.
  bool running(uint32_t id) const;
  // The routine being resumed right now, null outside routines.
  RoutineTask* current() const { return current_; }

  // Delayed call of `fn` after `delay` seconds of scaled time, then every `repeat` seconds if
  // that is positive. It dies with its owner.
  uint32_t invoke(const Component& owner, std::function<void()> fn, double delay, double repeat = 0);
  void cancelInvoke(uint32_t id);
  void cancelInvokesOf(const Component& owner);
  bool isInvoking(const Component& owner) const;

  // The routine phase of a frame.
  void run();

  // Frees routines that ended, unless one is running right now.
  void collect() {
    if (depth_ == 0) compact();
  }

  size_t runningCount() const;
  const Time& time() const { return time_; }

 private:
  struct Delayed {
    uint32_t id;
    const Component* owner;
    ObjectId ownerId;
    std::function<void()> fn;
    double due;
    double repeat;
    bool cancelled = false;
  };
  bool ready(const RoutineTask& t) const;
  void resume(RoutineTask& t);
  void compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::unique_ptr<RoutineTask>> ending_;  // scratch of compact(), kept for its capacity
  RoutineTask* current_ = nullptr;
  std::vector<Delayed> delayed_;
  uint32_t nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine or a delayed call runs: no compaction then
};

}  // namespace sd
