#pragma once
// An array that several components hold at once: the quest definitions hand the loaded
// quest's target names and remaining amounts to the quest controller, which counts the very
// same entries down, so either side reads the current counts. Loading a quest makes new
// arrays; holders of the old ones keep them unchanged.
#include <memory>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

template <class T>
class SharedArray {
 public:
  SharedArray() = default;
  explicit SharedArray(size_t n) : items_(std::make_shared<std::vector<T>>(n)) {}

  size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  T& operator[](size_t i) { return (*items_)[i]; }
  const T& operator[](size_t i) const { return (*items_)[i]; }
  // Same storage, not equal contents.
  bool sharesWith(const SharedArray& o) const { return items_ == o.items_; }
  const std::vector<T>& values() const {
    static const std::vector<T> none;
    return items_ ? *items_ : none;
  }

 private:
  std::shared_ptr<std::vector<T>> items_;
  friend struct Codec<SharedArray<T>>;
};

template <class T>
struct Codec<SharedArray<T>> {
  static bool read(const Json& j, SharedArray<T>& a, ReadContext& ctx) {
    std::vector<T> v;
    if (!Codec<std::vector<T>>::read(j, v, ctx)) return false;
    a.items_ = std::make_shared<std::vector<T>>(std::move(v));
    return true;
  }
  static void write(const SharedArray<T>& a, Json& out, WriteContext& ctx) {
    Codec<std::vector<T>>::write(a.values(), out, ctx);
  }
};

}  // namespace sd
