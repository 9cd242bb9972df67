#pragma once
// Sets a fighter on fire: a player projectile that carries this component puts a copy of
// `fire` on the first enemy it hits, as that enemy's child. One projectile lights one fire.
#include "platform/core/reflect.hpp"

namespace sd {

class CatchFireC : public Component {
 public:
  static void describe(Describer<CatchFireC>& d);

  Handle<GameObject> fire;  // template
  bool allowFire = true;    // cleared by the first fire

  void catchFire(GameObject* target);
};

}  // namespace sd
