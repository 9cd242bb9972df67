#pragma once
// Lets a button switch an object on and off, as scene data binds it:
//   {"target": {"ref": 5}, "component": "ActiveSwitch", "method": "SetActive", "argument": false}
#include "platform/core/reflect.hpp"

namespace sd {

class ActiveSwitch : public Component {
 public:
  static void describe(Describer<ActiveSwitch>& d);
  void SetActive(bool active) { gameObject().setActive(active); }
};

}  // namespace sd
