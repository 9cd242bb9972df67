#pragma once
// A set piece of the city that belongs with the player: it names the spawn point on the
// player's status.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

// A zone that loads another scene when the player walks in, naming the spawn point at which
// the next scene places the player.
class TeleporterC : public Component {
 public:
  std::string teleportToMap = "Level1";
  std::string spawnPointName = "PlayerSpawn1";

  void ChangeMap();
  void onTriggerEnter(Collider& other) override;

  static void describe(Describer<TeleporterC>& d);
};

}  // namespace sd
