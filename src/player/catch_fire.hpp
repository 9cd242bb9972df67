#pragma once
// Sets a fighter on fire: a player projectile that carries this component puts a copy of
// `fire` on the first enemy it hits, as that enemy's child. One projectile lights one fire.
#include "platform/actionkit/spawn.hpp"
#include "platform/core/reflect.hpp"

namespace sd {

class CatchFireC : public Component, public Recyclable {
 public:
  static void describe(Describer<CatchFireC>& d);

  Handle<GameObject> fire;  // template
  bool allowFire = true;    // cleared by the first fire

  void catchFire(GameObject* target);
  void recycle(const Component& original) override {
    fire = static_cast<const CatchFireC&>(original).fire;
    allowFire = static_cast<const CatchFireC&>(original).allowFire;
  }
};

}  // namespace sd
