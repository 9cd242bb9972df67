#pragma once
// The guidance target on the minimap: a marker over whatever the shown guidance arrow points
// at, held just inside the map's edge while the target lies beyond it, so that the map shows
// which way to go. Hidden while no arrow is shown (between targets, in the car without a route).
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

class Camera;
class arrow;

class MinimapTargetMarker : public Component {
 public:
  static void describe(Describer<MinimapTargetMarker>& d);

  // Objects carrying an `arrow`; one counts while its drawn model (its first child) is shown and
  // it points at a live target. The first that counts wins.
  std::vector<Handle<GameObject>> arrows;
  Handle<Camera> minimapCam;  // the map the marker is kept inside
  Handle<GameObject> marker;  // what is drawn, switched on and off with the target
  float below = 10;           // metres under the map's camera
  float edgeMargin = 8;       // metres kept between the marker's centre and the map's edge

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  GameObject* shownTarget() const;

  std::vector<Handle<arrow>> pointers_;  // the arrows' components, looked up once
};

}  // namespace sd
