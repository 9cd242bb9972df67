/*
 * Holds the GLSL for lit objects, for their shadow depth and for the sky, with a class for each
 * that looks up its uniforms once and sets them when drawing. ShadowProgram draws depth as the
 * light sees it, and SceneProgram compares against such a map when shadows are on.
 * SceneProgram::use() sets what holds for a frame and setBatch() what changes between batches, in
 * that order. SkyProgram issues its own draw call. The objects need a current GL context from
 * construction to destruction.
 */
#include "app/window/scene_program.hpp"

namespace sd {
namespace {

// Locations 0 to 2 describe the mesh and 3 to 8 the instance; the vertex arrays must use the same
// numbers. The model matrix already scales by s, so a normal multiplied by 1 / s² first ends up
// scaled by 1 / s, which keeps it perpendicular on stretched shapes. For a scale of 2 the factor
// is 0.25, and vSize gets back 1 / sqrt(0.25) = 2. A factor of zero gives size 0 instead of a
// division by zero.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColour;
layout(location = 8) in vec4 iNormalScale;
uniform mat4 uViewProjection;
out vec3 vLocal;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vSize;
out vec2 vUv;
out vec4 vColour;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vLocal = aPosition;
  vWorld = world.xyz;
  vNormal = mat3(model) * (aNormal * iNormalScale.xyz);
  // The instance's scale per axis: normalScale holds 1 / scale squared.
  vSize = vec3(iNormalScale.x > 0.0 ? inversesqrt(iNormalScale.x) : 0.0,
               iNormalScale.y > 0.0 ? inversesqrt(iNormalScale.y) : 0.0,
               iNormalScale.z > 0.0 ? inversesqrt(iNormalScale.z) : 0.0);
  vUv = aUv;
  vColour = iColour;
  gl_Position = uViewProjection * world;
}
)";

// A flat box takes its normal from screen derivatives of the world position, and its picture
// coordinates from boxUv, where the largest local coordinate picks the face. On a box of size (4,
// 3, 2), local point (0.5, 0, 0.25) lies on the +x face: uv is (0.75, 0.5) and the face 2 by 3
// metres. A tile of (2, 1) multiplies that by (1, 3), giving (0.75, 1.5). Only uTile.x is tested,
// so when it is positive y must be too. Haze is mixed in before fog, so fog covers both.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vLocal;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vSize;
in vec2 vUv;
in vec4 vColour;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;      // colour and density
uniform vec4 uHorizon;  // colour and haze density
uniform bool uTextured;
uniform bool uFlat;  // a box: its corners carry no face normals nor picture coordinates
uniform vec2 uTile;  // metres one repeat of the picture covers; zero stretches it
uniform bool uSidesOnly;
uniform sampler2D uTexture;
uniform bool uShadowOn;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
// Where on its face a point of the unit box lies (see shapeIsFlat), 0 to 1 across the face;
// `face` is the face's size in metres for a box of `size`, `top` is set for the upper and
// lower faces.
vec2 boxUv(vec3 p, vec3 size, out vec2 face, out bool top) {
  vec3 a = abs(p);
  top = a.y >= a.x && a.y >= a.z;
  if (top) {
    face = size.xz;
    return vec2(p.x, p.z * sign(p.y)) + 0.5;
  }
  if (a.x >= a.z) {
    face = size.zy;
    return vec2(p.z * sign(p.x), p.y) + 0.5;
  }
  face = size.xy;
  return vec2(-p.x * sign(p.z), p.y) + 0.5;
}
float sunlight(vec3 n) {
  if (!uShadowOn) return 1.0;
  // Pushed off the surface along its normal, so a face does not shadow itself.
  vec4 s = uShadowMatrix * vec4(vWorld + n * 0.08, 1.0);
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  // Four filtered lookups (each itself a 2 x 2 comparison) soften the edge over 3 texels.
  float lit = 0.0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      lit += texture(uShadowMap, vec3(s.xy + (vec2(x, y) - 0.5) * uShadowTexel, s.z - 0.0015));
  return lit * 0.25;
}
void main() {
  vec3 n;
  vec2 uv;
  bool top = false;
  if (uFlat) {
    // The face's own plane, turned towards the eye (only front faces are drawn).
    n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    vec2 face;
    uv = boxUv(vLocal, vSize, face, top);
    if (uTile.x > 0.0) uv *= face / uTile;
  } else {
    n = normalize(vNormal);
    uv = vUv;
  }
  vec4 base = vColour;
  if (uTextured && !(uSidesOnly && top)) base *= texture(uTexture, uv);
  // Sky light is strongest from above; faces turned east-west and north-south get a little
  // less each, so neighbouring faces of a box never shade the same.
  float sky = 0.72 + 0.28 * n.y - 0.06 * abs(n.x);
  float diffuse = max(dot(n, -uLightDirection), 0.0) * sunlight(n);
  vec3 lit = base.rgb * (uAmbient * sky + uLightColour * diffuse);
  float d = length(vWorld - uCameraPosition);
  if (uHorizon.a > 0.0) {
    float h = d * uHorizon.a;
    lit = mix(uHorizon.rgb, lit, exp(-h * h));
  }
  if (uFog.a > 0.0) {
    float f = d * uFog.a;
    lit = mix(uFog.rgb, lit, exp(-f * f));
  }
  fragColour = vec4(lit, base.a);
}
)";

// Uses the same locations for position and model matrix as the scene shader, so the same vertex
// arrays can feed both passes.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because only depth is wanted, and GL writes that without any fragment output.
constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the whole -1 to 1 square
// with no vertex buffer and no diagonal seam.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vClip = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverse;
uniform vec3 uZenith;
uniform vec3 uHorizonColour;
uniform vec3 uSun;  // towards the sun
out vec4 fragColour;
void main() {
  vec4 a = uInverse * vec4(vClip, -1.0, 1.0);
  vec4 b = uInverse * vec4(vClip, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = max(dir.y, 0.0);
  vec3 sky = mix(uHorizonColour, uZenith, pow(up, 0.45));
  // A soft glow round the sun.
  sky += vec3(1.0, 0.9, 0.7) * pow(max(dot(dir, uSun), 0.0), 64.0) * 0.5;
  fragColour = vec4(dir.y >= 0.0 ? sky : uHorizonColour, 1.0);
}
)";

}  // namespace

SceneProgram::SceneProgram() : program_(kVertex, kFragment) {
  viewProjection_ = program_.uniform("uViewProjection");
  lightDirection_ = program_.uniform("uLightDirection");
  lightColour_ = program_.uniform("uLightColour");
  ambient_ = program_.uniform("uAmbient");
  eye_ = program_.uniform("uCameraPosition");
  fog_ = program_.uniform("uFog");
  horizon_ = program_.uniform("uHorizon");
  textured_ = program_.uniform("uTextured");
  flat_ = program_.uniform("uFlat");
  tile_ = program_.uniform("uTile");
  sidesOnly_ = program_.uniform("uSidesOnly");
  shadowOn_ = program_.uniform("uShadowOn");
  shadowMatrix_ = program_.uniform("uShadowMatrix");
  shadowTexel_ = program_.uniform("uShadowTexel");
  // glUniform1i acts on the program in use, so it has to be bound first. The two samplers differ
  // in type and must not share a texture unit, yet both would start at unit 0; the units stay set
  // for the program's life.
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), kPictureUnit);
  glUniform1i(program_.uniform("uShadowMap"), kShadowUnit);
}

// Must come before setBatch(), which writes to whichever program is bound. Textures are not bound
// here: the picture and the shadow map have to be on their units when drawing.
void SceneProgram::use(const FrameLook& look) const {
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, look.viewProjection.data());
  glUniform3f(eye_, look.eye.x, look.eye.y, look.eye.z);
  // The direction in which the light travels, hence the minus sign in the shader; the sky's sun
  // vector points the other way. Neither is normalised in GLSL, so both must have length 1.
  glUniform3f(lightDirection_, look.lightDirection.x, look.lightDirection.y, look.lightDirection.z);
  glUniform3f(lightColour_, look.lightColour.x, look.lightColour.y, look.lightColour.z);
  glUniform3f(ambient_, look.ambient.r, look.ambient.g, look.ambient.b);
  // The density travels in the alpha slot, and 0 switches the effect off. The scene keeps
  // exp(-(distance * density)²) of its colour: at 100 m and 0.01 that is about 37%. The haze below
  // works the same way.
  glUniform4f(fog_, look.fogColour.r, look.fogColour.g, look.fogColour.b, look.fogDensity);
  glUniform4f(horizon_, look.horizon.r, look.horizon.g, look.horizon.b, look.hazeDensity);
  glUniform1i(shadowOn_, look.shadows);
  // The shader reads the result directly as texture coordinates and depth, so this matrix must
  // lead to 0 to 1, not to clip space's -1 to 1. There is no division by w either, so the
  // projection has to be orthographic. Points beyond the map count as lit.
  glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, look.shadowMatrix.data());
  // One texel in texture coordinates, such as 1 / 2048 for a map 2048 wide; the lookups lie half
  // of this to each side.
  glUniform1f(shadowTexel_, look.shadowTexel);
}

// flat selects the box path of the fragment shader, and tile and sidesOnly matter only there: for
// other meshes the shader uses their own coordinates and never marks a fragment as top.
void SceneProgram::setBatch(bool textured, bool flat, Vec2 tile, bool sidesOnly) const {
  glUniform1i(textured_, textured);
  glUniform1i(flat_, flat);
  glUniform2f(tile_, tile.x, tile.y);
  glUniform1i(sidesOnly_, sidesOnly);
}

ShadowProgram::ShadowProgram() : program_(kShadowVertex, kShadowFragment) {
  viewProjection_ = program_.uniform("uViewProjection");
}

void ShadowProgram::use(const Mat4& lightViewProjection) const {
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, lightViewProjection.data());
}

SkyProgram::SkyProgram() : program_(kSkyVertex, kSkyFragment) {
  inverse_ = program_.uniform("uInverse");
  zenith_ = program_.uniform("uZenith");
  horizon_ = program_.uniform("uHorizonColour");
  sun_ = program_.uniform("uSun");
  // The sky has no vertex attributes, but a core profile refuses to draw without a vertex array
  // bound, so an empty one is kept.
  glGenVertexArrays(1, &vao_);
}

SkyProgram::~SkyProgram() { glDeleteVertexArrays(1, &vao_); }

void SkyProgram::draw(const Mat4& inverseViewProjection, Color zenith, Color horizon, Vec3 sunTowards) const {
  glUseProgram(program_.id());
  glUniformMatrix4fv(inverse_, 1, GL_FALSE, inverseViewProjection.data());
  glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
  glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(sun_, sunTowards.x, sunTowards.y, sunTowards.z);
  // With no depth test the sky paints over whatever is there, so it belongs before the objects.
  // With depth writes off it leaves the depth buffer as it was. Writes are turned on again at the
  // end, while the test stays off until the caller enables it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace sd
