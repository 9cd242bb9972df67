#pragma once
// The look of the open scenes: sky colours, ambient light, distance haze and the story's fog. The story
// switches the fog on and off (`world.system<RenderSettings>()->fog = true`); a scene sets its own values
// with a RenderEnvironment.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/subsystem.hpp"

namespace sd {

struct Environment {
  bool fog = false;
  Color fogColor{0.62f, 0.68f, 0.74f};
  // Exponential-squared fog: visibility at distance d is exp(-(density * d)^2).
  float fogDensity = 0.02f;
  Color ambientLight{0.38f, 0.40f, 0.46f};
  Color skyColor{0.47f, 0.66f, 0.86f};  // at the zenith
  Color horizonColor{0.78f, 0.84f, 0.9f};
  // The haze that fades far things into the horizon colour, exponential-squared like the fog;
  // always on, whatever the story does with the fog.
  float hazeDensity = 0.0022f;

  static void describe(Describer<Environment>& d);
};

class RenderSettings : public Subsystem, public Environment {};

// Scene data: when its object comes to life, its values become the render settings. A scene
// may hold several (day and night, a foggy zone) and switch between them with "Apply" from a
// button, a message or code.
class RenderEnvironment : public Component, public Environment {
 public:
  static void describe(Describer<RenderEnvironment>& d);
  void apply();

 protected:
  void onEnable() override;
};

}  // namespace sd
