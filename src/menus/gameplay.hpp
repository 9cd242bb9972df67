#pragma once
// The player selection screen. Only the chosen character's index exists so far; the story
// reads it to pick the player object of a level.
#include "platform/core/reflect.hpp"

namespace sd {

class gameplay : public Component {
 public:
  // The chosen character, 0 to 2. Run-wide: it carries the choice into the level scene.
  static int& count(World& world);

  static void describe(Describer<gameplay>& d);

 protected:
  void start() override;
};

}  // namespace sd
