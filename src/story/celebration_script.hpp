#pragma once
// The success celebration camera: once the quest controller raises `isCelebrate`, one of two
// orbit cameras circles its player about the vertical axis until the scene is left.
#include <string>

#include "platform/core/reflect.hpp"

namespace sd {

class CelebrationScript : public Component {
 public:
  bool isCelebrate = false;  // never cleared
  Handle<GameObject> mainCamera;
  Handle<GameObject> rotatePlayer1Camera, rotatePlayer2Camera;
  Handle<GameObject> player1, player2;
  std::string levelKey = "Quest";
  int level = 0;  // story position read at start; levels 2 to 10 use the second rig

  static void describe(Describer<CelebrationScript>& d);

 protected:
  void start() override;
  void update() override;
};

}  // namespace sd
