#pragma once
// A light of the scene. The renderer shades with the first enabled directional light (its
// object's forward is the direction the light travels) plus the ambient light of the render
// settings; point and spot lights are kept as scene data for the game (a flicker toggles
// them) and do not shade.
#include "platform/core/enum_codec.hpp"
#include "platform/render/render_scene.hpp"

namespace sd {

enum class LightType : uint8_t { Directional, Point, Spot };
SD_NAMED_ENUM(LightType, "Directional", "Point", "Spot");

class Light : public RenderSceneMember<Light> {
 public:
  LightType type = LightType::Directional;
  Color color;
  float intensity = 1;

  static void describe(Describer<Light>& d);
};

}  // namespace sd
