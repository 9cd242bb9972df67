#pragma once
// A list of listeners called in the order they were added. Listeners may add or remove
// listeners (themselves included) while being called: additions take part from the next call,
// and a removed listener is not called again (its closure lives until the call is over).
#include <functional>
#include <utility>
#include <vector>

namespace sd {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  // The id (never 0) removes the listener again.
  int add(Fn fn) {
    const int id = nextId_++;
    (depth_ > 0 ? added_ : slots_).push_back({id, std::move(fn)});
    return id;
  }
  void remove(int id) {
    for (auto* list : {&slots_, &added_})
      for (auto& s : *list)
        if (s.id == id) s.id = 0;
    if (depth_ == 0) compact();
  }
  void clear() {
    for (auto* list : {&slots_, &added_})
      for (auto& s : *list) s.id = 0;
    if (depth_ == 0) compact();
  }
  bool empty() const {
    for (const auto* list : {&slots_, &added_})
      for (const auto& s : *list)
        if (s.id != 0) return false;
    return true;
  }

  void operator()(Args... args) {
    ++depth_;
    // Slots do not move during the loop: additions wait in added_.
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].id != 0) slots_[i].fn(args...);
    if (--depth_ == 0) compact();
  }

 private:
  struct Slot {
    int id;
    Fn fn;
  };
  void compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
    for (auto& s : added_)
      if (s.id != 0) slots_.push_back(std::move(s));
    added_.clear();
  }

  std::vector<Slot> slots_, added_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace sd
