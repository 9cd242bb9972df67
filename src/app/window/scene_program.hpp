#pragma once
// The lit shading of the scene: instanced unit shapes placed by a per-instance matrix, one
// directional light, ambient light, exponential-squared fog, an optional picture, and flat
// faces (boxes) whose normals come from the surface itself.
#include "app/window/gl_program.hpp"
#include "platform/math/mat4.hpp"

namespace sd {

// Attribute locations: the unit shape's vertex, then the DrawInstance (four model columns).
inline constexpr GLuint kShapePosition = 0, kShapeNormal = 1, kShapeUv = 2, kInstanceModel = 3,
                        kInstanceColour = 7, kInstanceNormalScale = 8;

// What one camera's frame looks like; the same for every batch it draws.
struct FrameLook {
  Mat4 viewProjection;
  Vec3 eye;
  Vec3 lightDirection{0, -1, 0};  // the way the light travels
  Vec3 lightColour;               // colour times intensity; black without a light
  Color ambient;
  Color fogColour;
  float fogDensity = 0;  // 0: no fog
};

class SceneProgram {
 public:
  SceneProgram();
  bool valid() const { return program_.valid(); }
  void use(const FrameLook& look) const;
  // The program must be in use.
  void setBatch(bool textured, bool flat) const;

 private:
  GlProgram program_;
  GLint viewProjection_, lightDirection_, lightColour_, ambient_, eye_, fog_, textured_, flat_;
};

}  // namespace sd
