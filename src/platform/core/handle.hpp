#pragma once
// Generation-checked references between engine objects.
//
// Every object and component registers in one process-wide slot table. A handle keeps the
// slot index, the generation it saw and the raw pointer; it reads empty as soon as the object
// is destroyed (the slot's generation moves on at destruction time), while the memory itself is
// only freed at the end of the frame, so raw pointers taken during the frame stay comparable.
#include <cstdint>
#include <vector>

namespace sd {

struct ObjectId {
  // Index starts at one so that zero can mean none.
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object;

class ObjectRegistry {
 public:
  static ObjectRegistry& instance();
  ObjectId add(Object* object);
  // The object is gone for every handle; its slot stays reserved until release().
  void invalidate(ObjectId id);
  void release(ObjectId id);
  bool alive(ObjectId id) const {
    return id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object != nullptr;
  }
  Object* resolve(ObjectId id) const { return alive(id) ? slots_[id.index].object : nullptr; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_{Slot{}};
  std::vector<uint32_t> free_;
};

// Base of everything a handle can name: scene objects and components.
class Object {
 public:
  Object() : id_(ObjectRegistry::instance().add(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectRegistry::instance().release(id_); }
  ObjectId id() const { return id_; }
  // True from the moment destruction was asked for (handles read empty from then on).
  bool destroyed() const { return destroyed_; }

 protected:
  void markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ObjectRegistry::instance().invalidate(id_);
  }

 private:
  ObjectId id_;
  bool destroyed_ = false;
  friend class World;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : ptr_(object), id_(object ? object->id() : ObjectId{}) {}  // NOLINT: implicit on purpose
  T* get() const { return ObjectRegistry::instance().alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { *this = Handle{}; }
  // Comparison is by identity, and still works once the object is destroyed.
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return o ? id_ == o->id() : !id_; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace sd
