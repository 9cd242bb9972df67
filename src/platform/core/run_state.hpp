#pragma once
// Values that live for one run of the game, across scene loads, and are never saved: the
// failure counter that survives a restart, the chosen character, the driving flag, the cached
// singletons. Each game folder keeps its own plain struct of them, with the program-start
// values as member initialisers, and reaches it through its world:
//
//   struct StoryRun { int skipvalue = 0; Handle<QuestManager> questManager; };
//   int& QuestManager::skipvalue(World& w) { return w.run().get<StoryRun>().skipvalue; }
//
// A cached scene singleton is a handle here, filled by findCached (world.hpp).
//
// A new world starts with every struct at its initialisers; two worlds share nothing, so a
// test or a bot run never resets anything by hand.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace sd {

class RunState {
 public:
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The run's value of type T, made from its initialisers on first use. O(1): each type has a
  // fixed slot number, given out once per process (a type id, not a run-wide value).
  template <class T>
  T& get() {
    return made<T>();
  }
  // A const world reads the same values; one not used yet reads as its initialisers.
  template <class T>
  const T& get() const {
    return made<T>();
  }

 private:
  // Making a value on first use changes nothing a reader sees, so const readers may do it.
  template <class T>
  T& made() const {
    const size_t slot = slotOf<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    auto& entry = slots_[slot];
    if (!entry) entry = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>&>(*entry).value;
  }

  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct Holder final : Entry {
    T value{};
  };

  static size_t nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
  }
  template <class T>
  static size_t slotOf() {
    static const size_t slot = nextSlot();
    return slot;
  }

  mutable std::vector<std::unique_ptr<Entry>> slots_;
};

}  // namespace sd
