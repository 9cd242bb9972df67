#pragma once
// Draws a unit shape (see shape_mesh.hpp) at its object's placement, scaled by the object's
// scale, in a colour that multiplies an optional picture. A colour with alpha below 1 is drawn
// blended, after the opaque objects. The component's enabled flag shows and hides it.
#include <string>

#include "platform/core/enum_codec.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/shape_mesh.hpp"

namespace sd {

SD_NAMED_ENUM(MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Plane");
static_assert(EnumNames<MeshShape>::names.size() == kMeshShapeCount);

class MeshRenderer : public RenderSceneMember<MeshRenderer> {
 public:
  MeshShape shape = MeshShape::Box;
  Color color;
  std::string texture;  // picture content name (content/pictures/NAME.png); empty: colour only

  // The drawing client's texture for `texture`, so that a name is resolved once and not every
  // frame: the client compares `name` with `texture` and resolves again when they differ.
  struct TextureSlot {
    std::string name;
    int index = -1;
  };
  TextureSlot textureSlot;

  static void describe(Describer<MeshRenderer>& d);
};

}  // namespace sd
