#pragma once
// Hits, shots, popups, effects and dead bodies are template objects kept in the scene
// (usually inactive, so they do nothing themselves) and copied where they appear.
//
// A template that carries a SpawnPool keeps its copies: a copy that is done (despawn) is
// parked instead of destroyed, and the next spawnCopy hands it out again, so a fight's steady
// stream of shots and popups makes no new objects. Parking switches the copy's recyclable
// components off and moves it far below the world, where its colliders meet nothing; handing
// it out places it, resets each recyclable component from the template's and switches it on.
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

// A component whose copies a pool reuses: `recycle` gives it back the state a fresh copy of
// `original` (the template's component of the same type) would have.
class Recyclable {
 public:
  virtual void recycle(const Component& original) = 0;

 protected:
  ~Recyclable() = default;
};

class SpawnPool : public Component {
 public:
  static void describe(Describer<SpawnPool>& d);

  // A live copy at (position, rotation), a parked one when there is one.
  GameObject& acquire(Vec3 position, Quat rotation, Transform* parent);
  // Copies made so far and copies parked now.
  size_t copies() const { return copies_; }
  size_t parked() const { return free_.size(); }

 private:
  friend void despawn(GameObject& copy);
  void park(GameObject& copy);

  std::vector<Handle<GameObject>> free_;
  size_t copies_ = 0;
};

// A live copy of `original` and its children at (position, rotation), under `parent` when
// given. The copy is active even when the template is not.
GameObject& spawnCopy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// The end of a spawned copy: parked for its pool when it has one, else destroyed at the end
// of the frame.
void despawn(GameObject& copy);

}  // namespace sd
