/*
 * Hands out slots and advances a slot's generation once per occupant, so ids kept from an earlier
 * occupant stop matching when the slot is reused.
 */
#include "platform/core/handle.hpp"

#include <cassert>

namespace sd {

ObjectRegistry& ObjectRegistry::instance() {
  static ObjectRegistry registry;
  return registry;
}

ObjectId ObjectRegistry::add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void ObjectRegistry::invalidate(ObjectId id) {
  assert(alive(id));
  slots_[id.index].object = nullptr;
  ++slots_[id.index].generation;
}

void ObjectRegistry::release(ObjectId id) {
  Slot& s = slots_[id.index];
  // After invalidate() the slot is already one ahead, say 2 against an id of 1, and must not
  // advance again.
  if (s.generation == id.generation) ++s.generation;  // never invalidated: released directly
  s.object = nullptr;
  free_.push_back(id.index);
}

}  // namespace sd
