#pragma once
// The lit shading of the scene: instanced unit shapes placed by a per-instance matrix, one
// directional light with its shadow map, light from the sky that differs per face direction
// (so the edges of boxes read), distance haze towards the horizon's colour, the story's fog,
// and an optional picture, repeated over box faces by the metres it covers. Boxes take their
// face normal from the surface itself. Also the depth-only program of the shadow pass.
#include "app/window/gl_program.hpp"
#include "platform/math/mat4.hpp"

namespace sd {

// Attribute locations: the unit shape's vertex, then the DrawInstance (four model columns).
inline constexpr GLuint kShapePosition = 0, kShapeNormal = 1, kShapeUv = 2, kInstanceModel = 3,
                        kInstanceColour = 7, kInstanceNormalScale = 8;
// Texture units: the batch's picture, the sun's shadow map.
inline constexpr GLint kPictureUnit = 0, kShadowUnit = 1;

// What one camera's frame looks like; the same for every batch it draws.
struct FrameLook {
  Mat4 viewProjection;
  Vec3 eye;
  Vec3 lightDirection{0, -1, 0};  // the way the light travels
  Vec3 lightColour;               // colour times intensity; black without a light
  Color ambient;
  Color horizon;  // the haze fades distant things into it
  float hazeDensity = 0;
  Color fogColour;
  float fogDensity = 0;  // 0: no fog
  bool shadows = false;
  Mat4 shadowMatrix;      // world to the shadow map's [0, 1] texture space and depth
  float shadowTexel = 0;  // one texel of the map, in its texture coordinates
};

class SceneProgram {
 public:
  SceneProgram();
  bool valid() const { return program_.valid(); }
  void use(const FrameLook& look) const;
  // The program must be in use. `tile` is in metres, zero to stretch.
  void setBatch(bool textured, bool flat, Vec2 tile, bool sidesOnly) const;

 private:
  GlProgram program_;
  GLint viewProjection_, lightDirection_, lightColour_, ambient_, eye_, fog_, horizon_, haze_, textured_,
      flat_, tile_, sidesOnly_, shadowOn_, shadowMatrix_, shadowTexel_;
};

// Writes only depth, from the sun, for the shadow map.
class ShadowProgram {
 public:
  ShadowProgram();
  bool valid() const { return program_.valid(); }
  void use(const Mat4& lightViewProjection) const;

 private:
  GlProgram program_;
  GLint viewProjection_;
};

// The sky behind everything: a gradient from the horizon up to the zenith, by the direction
// each pixel looks in; below the horizon the haze colour.
class SkyProgram {
 public:
  SkyProgram();
  ~SkyProgram();
  SkyProgram(const SkyProgram&) = delete;
  SkyProgram& operator=(const SkyProgram&) = delete;
  bool valid() const { return program_.valid(); }
  // Draws over the whole viewport, without depth.
  void draw(const Mat4& inverseViewProjection, Color zenith, Color horizon, Vec3 sunTowards) const;

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  GLint inverse_, zenith_, horizon_, sun_;
};

}  // namespace sd
