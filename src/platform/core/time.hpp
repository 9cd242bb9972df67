#pragma once
// The one clock of a world. Scaled values follow timeScale (0 holds every scaled wait);
// unscaled values follow the frames the host steps. Seconds throughout.
#include <cstdint>

namespace sd {

struct Time {
  double time = 0;  // scaled game time since the world started
  double unscaledTime = 0;
  float deltaTime = 0;  // scaled length of the current frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  double fixedTime = 0;     // scaled time of the last fixed step
  uint64_t frameCount = 0;  // frames started so far; the first frame is 1
  // A stalled host frame is cut to this so physics cannot explode.
  float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace sd
