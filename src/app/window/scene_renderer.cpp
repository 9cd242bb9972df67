/*
 * Clears the window to the horizon colour, then lets each camera paint its sky and its instanced
 * batches into its own rectangle. The first camera drawn also fills the shadow map, and look()
 * hands that map's matrix to every camera of the frame that is not orthographic. The shadow and
 * colour passes go through the same drawBatches() and the same instance buffer, so each pass must
 * upload its list and draw it before the next upload. Every method here needs the GL context to be
 * current.
 */
#include "app/window/scene_renderer.hpp"

#include <cmath>
#include <cstddef>

#include "app/window/texture_cache.hpp"
#include "platform/camera/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/render_settings.hpp"

namespace sd {
namespace {

// The rectangle is in fractions of the screen. One with x = 0.75 fails the first test, while one
// that reaches past the edges still counts as covering.
bool coversScreen(const Camera& c) {
  return c.rect.x <= 0 && c.rect.y <= 0 && c.rect.xMax() >= 1 && c.rect.yMax() >= 1;
}

// The offset is in bytes into whatever GL_ARRAY_BUFFER is bound, and the result is stored in the
// bound vertex array, so both must be bound before the call.
void vertexAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

// Uploads every unit shape once; afterwards only instance data changes. Either system pointer may
// be null, which the drawing methods test for.
SceneRenderer::SceneRenderer(World& world, TextureCache& textures)
    : world_(world),
      textures_(textures),
      scene_(world.system<RenderScene>()),
      settings_(world.system<RenderSettings>()) {
  for (int s = 0; s < kMeshShapeCount; ++s) {
    const ShapeMesh mesh = buildShapeMesh(static_cast<MeshShape>(s));
    ShapeBuffers& b = shapes_[static_cast<size_t>(s)];
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &b.vao);
    // The vertex array is bound first because it records the index buffer bound after it.
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
    glEnableVertexAttribArray(kShapePosition);
    vertexAttribute(kShapePosition, 3, stride, offsetof(ShapeVertex, position));
    glEnableVertexAttribArray(kShapeNormal);
    vertexAttribute(kShapeNormal, 3, stride, offsetof(ShapeVertex, normal));
    glEnableVertexAttribArray(kShapeUv);
    vertexAttribute(kShapeUv, 2, stride, offsetof(ShapeVertex, uv));
    // Locations 3 to 8 advance once per instance rather than per vertex. Their pointers are left
    // unset here, since bindInstances() aims them at each batch's range.
    for (GLuint a = kInstanceModel; a <= kInstanceNormalScale; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  // Unbound so that a later index buffer binding cannot change the last shape's vertex array.
  glBindVertexArray(0);
  setShadowMapSize(2048);
}

// Always throws the old map away and builds a new one, even at the same size. A size of zero or
// less stops after the deletion.
void SceneRenderer::setShadowMapSize(int texels) {
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  shadowTexture_ = shadowFbo_ = 0;
  // The size stays 0 until the new framebuffer proves complete, so a size above 0 means there is a
  // map to draw into.
  shadowSize_ = 0;
  shadowsValid_ = false;
  if (texels <= 0) return;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // Linear filtering with the compare mode gives four-tap filtered lookups for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With the compare mode a lookup returns the result of the depth test instead of the depth: 1
  // where the reference is no farther than the stored depth, 0 where something nearer was drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has no colour attachment, so colour drawing and reading are switched off for
  // it to count as complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log::warn("the shadow map ({} texels) cannot be drawn here; shadows are off", texels);
    // Deletes the half-made texture and framebuffer; the call returns early at size 0, so it goes
    // no deeper.
    setShadowMapSize(0);
    return;
  }
  shadowSize_ = texels;
}

SceneRenderer::~SceneRenderer() {
  setShadowMapSize(0);
  for (const ShapeBuffers& b : shapes_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
  }
}

void SceneRenderer::draw(PixelSize screen) {
  lastInstances_ = lastDrawCalls_ = lastShadowDrawCalls_ = 0;
  shadowsValid_ = false;
  const Color sky = settings_ ? settings_->horizonColor : Environment{}.horizonColor;
  // The scissor and the depth mask both limit glClear, so they are reset before the whole window
  // is cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!program_.valid() || !scene_) return;

  Camera::enabledCameras(world_, cameras_);
  if (cameras_.empty()) {
    if (!reportedNoCamera_) log::warn("no enabled camera: the screen shows only the sky");
    // Warns once per spell without cameras; the flag is reset as soon as one is enabled again.
    reportedNoCamera_ = true;
    return;
  }
  reportedNoCamera_ = false;
  // A camera that covers the whole screen hides every camera drawn before it.
  size_t first = 0;
  // The last covering camera wins. With full, corner, full, corner, `first` becomes 2 and the
  // first two are skipped. If none covers the screen, it stays 0 and all are drawn.
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (coversScreen(*cameras_[i])) first = i;
  // Only the first camera casts shadows, and it skips the colour clear because the window was just
  // cleared. Later ones clear their own rectangle.
  for (size_t i = first; i < cameras_.size(); ++i) drawCamera(*cameras_[i], i != first, i == first);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  glBindVertexArray(0);
}

// Must run after the frame's shadow pass, because it copies shadowsValid_ and shadowMatrix_ as
// they stand.
FrameLook SceneRenderer::look(const Camera& camera, const Mat4& viewProjection) const {
  FrameLook l;
  l.viewProjection = viewProjection;
  l.eye = camera.transform().position();
  if (const Light* sun = scene_->sun()) {
    l.lightDirection = sun->transform().forward();
    l.lightColour = Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
  }
  const Environment env = settings_ ? static_cast<const Environment&>(*settings_) : Environment{};
  l.ambient = env.ambientLight;
  l.horizon = env.horizonColor;
  // An orthographic camera (the minimap) looks straight down from far off: no haze, and no
  // shadows, as the map the main camera's pass made covers only part of its ground and a map
  // reads better flat.
  l.hazeDensity = camera.orthographic ? 0.0f : env.hazeDensity;
  l.shadows = shadowsValid_ && !camera.orthographic;
  l.shadowMatrix = shadowMatrix_;
  // For a map of 2048 texels this is 1/2048, about 0.0005; without a map the division is avoided.
  l.shadowTexel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
  if (settings_ && settings_->fog) {
    l.fogColour = settings_->fogColor;
    l.fogDensity = settings_->fogDensity;
  }
  return l;
}

void SceneRenderer::drawCamera(const Camera& camera, bool clearColour, bool castShadows) {
  const Rect r = camera.pixelRect();
  const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const GLsizei w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
  // A rectangle under one pixel wide or high draws nothing, and this also keeps the aspect ratio
  // below from dividing by zero.
  if (w <= 0 || h <= 0) return;
  const Mat4 viewProjection =
      camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera.viewMatrix();
  const Light* sun = scene_->sun();
  const Vec3 lightDirection = sun ? sun->transform().forward() : Vec3{0, -1, 0};
  // Comes before the viewport and scissor are set, because the shadow pass changes both as well as
  // the framebuffer.
  if (castShadows) shadowsValid_ = drawShadows(camera, lightDirection);

  glViewport(x, y, w, h);
  // glClear ignores the viewport; the scissor is what keeps it inside this camera's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glClear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
  if (sky_.valid()) {
    const Environment env = settings_ ? static_cast<const Environment&>(*settings_) : Environment{};
    sky_.draw(viewProjection.inverse(), env.skyColor, env.horizonColor, -lightDirection);
  }

  list_.begin(viewProjection);
  list_.addRenderers(*scene_, textures_, camera.cullingMask);
  figures_.add(list_, world_);
  list_.finish();
  if (list_.instances().empty()) return;
  // bindInstances() reads from this buffer, so the upload must precede drawBatches().
  instances_.upload(list_.instances().data(), list_.instances().size() * sizeof(DrawInstance));
  program_.use(look(camera, viewProjection));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Back to the picture unit, since drawBatches() binds each picture to whichever unit is active.
  glActiveTexture(GL_TEXTURE0 + kPictureUnit);
  drawBatches(list_, false);
  lastInstances_ += list_.instances().size();
}

// Builds an orthographic box along the light, stores its matrix for look() and draws depth into
// the map. With no casters it still returns true: the cleared map then means everything is lit.
bool SceneRenderer::drawShadows(const Camera& camera, Vec3 lightDirection) {
  if (shadowSize_ <= 0 || !shadowProgram_.valid() || !scene_->sun() || camera.orthographic) return false;
  // The square of ground the map covers: round the point a little ahead of the camera.
  const Vec3 eye = camera.transform().position();
  Vec3 ahead = camera.transform().forward();
  ahead.y = 0;
  // A camera looking straight down has no level direction, so +z stands in rather than normalising
  // a zero vector.
  ahead = ahead.lengthSquared() > 1e-6f ? ahead.normalized() : Vec3{0, 0, 1};
  // The centre lies 66 m ahead of the eye at height 0, spending more of the 110 m reach on ground
  // in front than behind.
  Vec3 centre = Vec3{eye.x, 0, eye.z} + ahead * (kShadowRadius * 0.6f);
  const Vec3 f = lightDirection.normalized();
  Vec3 right = cross(Vec3::up(), f);
  // Light falling straight down is parallel to the up vector and gives a zero cross product, hence
  // the fixed axis.
  right = right.lengthSquared() > 1e-6f ? right.normalized() : Vec3::right();
  const Vec3 up = cross(f, right);
  // Whole texels only, so the shadows' edges do not crawl as the camera moves.
  const float texel = 2 * kShadowRadius / static_cast<float>(shadowSize_);
  // At 2048 texels one texel is 220 / 2048, about 0.107 m. A centre at 10.05 m along `right` is
  // 93.6 texels, so it moves back to 93, about 9.99 m.
  const float cu = dot(centre, right), cv = dot(centre, up);
  centre =
      centre + right * (std::floor(cu / texel) * texel - cu) + up * (std::floor(cv / texel) * texel - cv);
  constexpr float kDepth = 600;  // metres before and behind the centre along the light
  Mat4 lightVp;
  // Each row maps its reach to -1..1: a point 55 m to the right of the centre gets x = 0.5.
  const Vec3 rows[3] = {right * (1 / kShadowRadius), up * (1 / kShadowRadius), f * (1 / kDepth)};
  for (int row = 0; row < 3; ++row) {
    lightVp(row, 0) = rows[row].x;
    lightVp(row, 1) = rows[row].y;
    lightVp(row, 2) = rows[row].z;
    lightVp(row, 3) = -dot(rows[row], centre);
  }
  lightVp(3, 0) = lightVp(3, 1) = lightVp(3, 2) = 0;
  lightVp(3, 3) = 1;
  // Moves -1..1 into the 0..1 of texture space, so x = 0.5 becomes 0.75.
  Mat4 toTexture = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scaling({0.5f, 0.5f, 0.5f});
  shadowMatrix_ = toTexture * lightVp;

  shadowList_.begin(lightVp);
  // What the camera does not draw casts no shadow in its view either.
  shadowList_.addRenderers(*scene_, textures_, camera.cullingMask);
  figures_.add(shadowList_, world_);
  shadowList_.finish();

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Cleared before the test for instances, so that an empty list does not leave the previous
  // frame's shadows.
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!shadowList_.instances().empty()) {
    instances_.upload(shadowList_.instances().data(), shadowList_.instances().size() * sizeof(DrawInstance));
    shadowProgram_.use(lightVp);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so lit surfaces
    // do not shadow themselves. It is switched off after the pass because the setting is global.
    glPolygonOffset(1.5f, 3.0f);
    drawBatches(shadowList_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// The caller must have uploaded this list's instances and put the matching program in use. Depth
// testing, culling and blending are off again on return.
void SceneRenderer::drawBatches(const RenderList& list, bool depthOnly) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The shadow pass draws both sides: its projection has its own handedness, and thin boxes
  // cast from either side.
  if (depthOnly) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The camera's view space mirrors the world's axes, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
  }
  bool blending = false;
  for (const DrawBatch& b : list.batches()) {
    if (b.blended && depthOnly) break;  // blended batches come last and cast no shadow
    if (b.blended && !blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are still tested against the opaque depth but do not write their own, so
      // one does not block another drawn after it.
      glDepthMask(GL_FALSE);
      blending = true;
    }
    if (!depthOnly) {
      const GlTexture& t = textures_.texture(b.texture);
      program_.setBatch(b.texture >= 0, shapeIsFlat(b.shape), t.tileMetres, t.sidesOnly);
      if (b.texture >= 0) glBindTexture(GL_TEXTURE_2D, t.id);
      // Planes are seen from below too (a floor under the camera's reach, a wall of quads).
      if (b.shape == MeshShape::Plane) glDisable(GL_CULL_FACE);
    }
    const ShapeBuffers& s = shapes_[static_cast<size_t>(b.shape)];
    glBindVertexArray(s.vao);
    // Follows the vertex array binding because the instance pointers are stored in that array.
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
    if (!depthOnly && b.shape == MeshShape::Plane) glEnable(GL_CULL_FACE);
    ++(depthOnly ? lastShadowDrawCalls_ : lastDrawCalls_);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::bindInstances(uint32_t first) {
  // GL 3.3 has no base instance: the batch's range is chosen by the attribute offsets.
  glBindBuffer(GL_ARRAY_BUFFER, instances_.current());
  constexpr auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
  // Byte offset of the batch's first instance. Each model column is four floats, so column 2
  // starts another 32 bytes into the matrix.
  const size_t base = static_cast<size_t>(first) * sizeof(DrawInstance);
  for (GLuint c = 0; c < 4; ++c)
    vertexAttribute(kInstanceModel + c, 4, stride, base + offsetof(DrawInstance, model) + c * 16);
  vertexAttribute(kInstanceColour, 4, stride, base + offsetof(DrawInstance, color));
  vertexAttribute(kInstanceNormalScale, 4, stride, base + offsetof(DrawInstance, normalScale));
}

}  // namespace sd
