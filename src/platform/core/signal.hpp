#pragma once
// One listener list for every event of the engine and the game: UI events, ad events, scene
// loads, devices, rewards.
//
//   stick.onMove.connect(*this, &Steering::onMove);       // ends when this component goes
//   Connection c = scenes.sceneLoaded.connect(fn);         // ends with c.disconnect()
//   auto [unit, error] = co_await sdk.interstitial.loadFailed.next();  // inside a routine
//
// Listeners run in the order they connected. A listener connected with an owner object stops
// with it: from the moment the owner's destruction is asked for it is never called again, and
// no onDestroy has to disconnect it. Listeners may connect and disconnect (themselves
// included) while the signal runs: a new one takes part from the next call, a disconnected one
// is not called again.
//
// Connections name their listener weakly: disconnecting twice, or after the signal is gone,
// does nothing. A signal is not copyable (its listeners belong to this one).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace sd {

namespace signal_detail {
struct CoreBase {
  virtual ~CoreBase() = default;
  virtual void disconnect(uint32_t id) = 0;
  virtual bool connected(uint32_t id) const = 0;
};
}  // namespace signal_detail

// Names one listener of one signal.
class Connection {
 public:
  Connection() = default;
  void disconnect() {
    if (auto core = core_.lock()) core->disconnect(id_);
    core_.reset();
  }
  // False once disconnected, once its owner was destroyed, or once the signal is gone.
  bool connected() const {
    const auto core = core_.lock();
    return core && core->connected(id_);
  }

 private:
  template <class...>
  friend class Signal;
  Connection(std::weak_ptr<signal_detail::CoreBase> core, uint32_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<signal_detail::CoreBase> core_;
  uint32_t id_ = 0;
};

// Disconnects when it goes: for listeners that are not objects (services, a routine's wait).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(Connection c) : c_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.disconnect();
      c_ = std::exchange(o.c_, Connection{});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.disconnect(); }
  bool connected() const { return c_.connected(); }

 private:
  Connection c_;
};

template <class... Args>
class SignalAwaiter;

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(const Args&...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  // Runs until disconnected or until the signal goes.
  Connection connect(Fn fn) { return add(ObjectId{}, std::move(fn)); }
  // Also ends when `owner` is destroyed.
  Connection connect(const Object& owner, Fn fn) { return add(owner.id(), std::move(fn)); }
  template <class T>
  requires std::is_base_of_v<Object, T> Connection connect(T& owner, void (T::*method)(const Args&...)) {
    T* self = &owner;
    return add(owner.id(), Fn([self, method](const Args&... a) { (self->*method)(a...); }));
  }
  void disconnectAll() {
    if (core_) core_->clear();
  }
  // No listener that would still be called.
  bool empty() const { return !core_ || core_->empty(); }

  void operator()(const Args&... args) const {
    if (!core_) return;
    const std::shared_ptr<Core> keep = core_;  // the listeners' list outlives this call
    keep->emit(args...);
  }

  // In a routine, `co_await signal.next()` waits for the next call and gives its arguments:
  // nothing, the one value, or a tuple of them (references to long-lived objects stay
  // references; everything else is copied, since the call is over when the routine resumes).
  // It resumes in the routine phase, never in the frame it started waiting; a routine cut short
  // while waiting leaves no listener behind.
  SignalAwaiter<Args...> next() { return SignalAwaiter<Args...>(*this); }

 private:
  struct Slot {
    uint32_t id;  // 0: disconnected, removed at the next compaction
    ObjectId owner;
    Fn fn;
  };
  struct Core final : signal_detail::CoreBase {
    std::vector<Slot> slots, added;
    uint32_t nextId = 1;
    int depth = 0;

    bool live(const Slot& s) const {
      return s.id != 0 && (!s.owner || ObjectRegistry::instance().alive(s.owner));
    }
    void disconnect(uint32_t id) override {
      for (auto* list : {&slots, &added})
        for (auto& s : *list)
          if (s.id == id) s.id = 0;
      if (depth == 0) compact();
    }
    bool connected(uint32_t id) const override {
      for (const auto* list : {&slots, &added})
        for (const auto& s : *list)
          if (s.id == id) return live(s);
      return false;
    }
    void clear() {
      for (auto* list : {&slots, &added})
        for (auto& s : *list) s.id = 0;
      if (depth == 0) compact();
    }
    bool empty() const {
      for (const auto* list : {&slots, &added})
        for (const auto& s : *list)
          if (live(s)) return false;
      return true;
    }
    void emit(const Args&... args) {
      ++depth;
      // Slots do not move during the loop: connections made meanwhile wait in `added`.
      for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == 0) continue;
        if (!live(slots[i])) {
          slots[i].id = 0;
          continue;
        }
        slots[i].fn(args...);
      }
      if (--depth == 0) compact();
    }
    void compact() {
      std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
      for (auto& s : added)
        if (s.id != 0) slots.push_back(std::move(s));
      added.clear();
    }
  };

  Connection add(ObjectId owner, Fn fn) {
    if (!core_) core_ = std::make_shared<Core>();
    const uint32_t id = core_->nextId++;
    (core_->depth > 0 ? core_->added : core_->slots).push_back(Slot{id, owner, std::move(fn)});
    return Connection(core_, id);
  }

  // Shared only with the weak references of connections; made at the first connection.
  std::shared_ptr<Core> core_;
};

template <class... Args>
class SignalAwaiter {
  // A non-const lvalue reference names a long-lived object; anything else is copied.
  template <class A>
  using Kept =
      std::conditional_t<std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>,
                         std::reference_wrapper<std::remove_reference_t<A>>, std::remove_cvref_t<A>>;
  struct Heard {
    bool fired = false;
    std::optional<std::tuple<Kept<Args>...>> values;
  };

 public:
  explicit SignalAwaiter(Signal<Args...>& signal) : signal_(&signal) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    heard_ = std::make_shared<Heard>();
    auto hear = [heard = heard_](const Args&... a) {
      if (heard->fired) return;
      heard->fired = true;
      heard->values.emplace(a...);
    };
    connection_ = ScopedConnection(signal_->connect(std::move(hear)));
    Until fired([heard = heard_] { return heard->fired; });
    fired.await_suspend(h);
  }
  auto await_resume() {
    connection_ = ScopedConnection();
    if constexpr (sizeof...(Args) == 1)
      return std::get<0>(std::move(*heard_->values));
    else if constexpr (sizeof...(Args) > 1)
      return std::move(*heard_->values);
  }

 private:
  Signal<Args...>* signal_;
  std::shared_ptr<Heard> heard_;
  ScopedConnection connection_;
};

}  // namespace sd
