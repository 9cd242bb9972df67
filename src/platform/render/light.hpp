#pragma once
// A light of the scene. The renderer shades with the first enabled directional light (its
// object's forward is the direction the light travels) plus the ambient light of the render
// settings; point and spot lights are kept as scene data for the game (a flicker toggles
// them) and do not shade.
#include "platform/core/component.hpp"
#include "platform/core/enum_codec.hpp"

namespace sd {

class RenderScene;

enum class LightType : uint8_t { Directional, Point, Spot };
SD_NAMED_ENUM(LightType, "Directional", "Point", "Spot");

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color;
  float intensity = 1;

  static void describe(Describer<Light>& d);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  RenderScene* scene_ = nullptr;
  size_t listIndex_ = 0;
  friend class RenderScene;
};

}  // namespace sd
