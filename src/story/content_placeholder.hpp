#pragma once
// Marks a scene object that stands in for content whose own work has not landed yet (enemy
// groups, player characters, cut-scene sets). It says so once, when the scene starts, so a
// run's log lists what of the level is still a stand-in.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

class ContentPlaceholder : public Component {
 public:
  std::string standsFor;  // what the finished object will be

  static void describe(Describer<ContentPlaceholder>& d);

 protected:
  void start() override;
};

}  // namespace sd
