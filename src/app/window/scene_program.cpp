#include "app/window/scene_program.hpp"

namespace sd {
namespace {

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
out vec2 vUv;
out vec4 vColour;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vLocal = aPosition;
  vWorld = world.xyz;
  vNormal = mat3(model) * (aNormal * iNormalScale.xyz);
  vUv = aUv;
  vColour = iColour;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vLocal;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // colour and density
uniform bool uTextured;
uniform bool uFlat;  // a box: its corners carry no face normals nor picture coordinates
uniform sampler2D uTexture;
out vec4 fragColour;
// Where on its face a point of the unit box lies (see shapeIsFlat).
vec2 boxUv(vec3 p) {
  vec3 a = abs(p);
  if (a.y >= a.x && a.y >= a.z) return vec2(p.x, p.z * sign(p.y)) + 0.5;
  vec3 n = a.x >= a.z ? vec3(sign(p.x), 0.0, 0.0) : vec3(0.0, 0.0, sign(p.z));
  return vec2(dot(p, cross(n, vec3(0.0, 1.0, 0.0))), p.y) + 0.5;
}
void main() {
  vec3 n;
  vec2 uv;
  if (uFlat) {
    // The face's own plane, turned towards the eye (only front faces are drawn).
    n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    uv = boxUv(vLocal);
  } else {
    n = normalize(vNormal);
    uv = vUv;
  }
  vec4 base = vColour;
  if (uTextured) base *= texture(uTexture, uv);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColour * diffuse);
  if (uFog.a > 0.0) {
    float d = length(vWorld - uCameraPosition) * uFog.a;
    lit = mix(uFog.rgb, lit, exp(-d * d));
  }
  fragColour = vec4(lit, base.a);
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
  textured_ = program_.uniform("uTextured");
  flat_ = program_.uniform("uFlat");
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), 0);
}

void SceneProgram::use(const FrameLook& look) const {
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, look.viewProjection.data());
  glUniform3f(eye_, look.eye.x, look.eye.y, look.eye.z);
  glUniform3f(lightDirection_, look.lightDirection.x, look.lightDirection.y, look.lightDirection.z);
  glUniform3f(lightColour_, look.lightColour.x, look.lightColour.y, look.lightColour.z);
  glUniform3f(ambient_, look.ambient.r, look.ambient.g, look.ambient.b);
  glUniform4f(fog_, look.fogColour.r, look.fogColour.g, look.fogColour.b, look.fogDensity);
}

void SceneProgram::setBatch(bool textured, bool flat) const {
  glUniform1i(textured_, textured);
  glUniform1i(flat_, flat);
}

}  // namespace sd
