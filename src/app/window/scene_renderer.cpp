#include "app/window/scene_renderer.hpp"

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

bool coversScreen(const Camera& c) {
  return c.rect.x <= 0 && c.rect.y <= 0 && c.rect.xMax() >= 1 && c.rect.yMax() >= 1;
}

void vertexAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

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
    for (GLuint a = kInstanceModel; a <= kInstanceNormalScale; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (const ShapeBuffers& b : shapes_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
  }
}

void SceneRenderer::draw(PixelSize screen) {
  lastInstances_ = lastDrawCalls_ = 0;
  const Color sky = settings_ ? settings_->skyColor : Color{0.47f, 0.66f, 0.86f};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!program_.valid() || !scene_) return;

  Camera::enabledCameras(world_, cameras_);
  if (cameras_.empty()) {
    if (!reportedNoCamera_) log::warn("no enabled camera: the screen shows only the sky");
    reportedNoCamera_ = true;
    return;
  }
  reportedNoCamera_ = false;
  // A camera that covers the whole screen hides every camera drawn before it.
  size_t first = 0;
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (coversScreen(*cameras_[i])) first = i;
  for (size_t i = first; i < cameras_.size(); ++i) drawCamera(*cameras_[i], i != first);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.width, screen.height);
  glBindVertexArray(0);
}

FrameLook SceneRenderer::look(const Camera& camera, const Mat4& viewProjection) const {
  FrameLook l;
  l.viewProjection = viewProjection;
  l.eye = camera.transform().position();
  if (const Light* sun = scene_->sun()) {
    l.lightDirection = sun->transform().forward();
    l.lightColour = Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
  }
  l.ambient = settings_ ? settings_->ambientLight : Environment{}.ambientLight;
  if (settings_ && settings_->fog) {
    l.fogColour = settings_->fogColor;
    l.fogDensity = settings_->fogDensity;
  }
  return l;
}

void SceneRenderer::drawCamera(const Camera& camera, bool clearColour) {
  const Rect r = camera.pixelRect();
  const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const GLsizei w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glClear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

  const Mat4 viewProjection =
      camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera.viewMatrix();
  list_.begin(viewProjection);
  list_.addRenderers(*scene_, textures_);
  figures_.add(list_, world_);
  list_.finish();
  if (list_.instances().empty()) return;
  instances_.upload(list_.instances().data(), list_.instances().size() * sizeof(DrawInstance));
  program_.use(look(camera, viewProjection));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The camera's view space mirrors the world's axes, so outward faces arrive clockwise.
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  bool blending = false;
  for (const DrawBatch& b : list_.batches()) {
    if (b.blended && !blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    program_.setBatch(b.texture >= 0, shapeIsFlat(b.shape));
    if (b.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures_.texture(b.texture).id);
    // Planes are seen from below too (a floor under the camera's reach, a wall of quads).
    if (b.shape == MeshShape::Plane) glDisable(GL_CULL_FACE);
    const ShapeBuffers& s = shapes_[static_cast<size_t>(b.shape)];
    glBindVertexArray(s.vao);
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
    if (b.shape == MeshShape::Plane) glEnable(GL_CULL_FACE);
    ++lastDrawCalls_;
  }
  lastInstances_ += list_.instances().size();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::bindInstances(uint32_t first) {
  // GL 3.3 has no base instance: the batch's range is chosen by the attribute offsets.
  glBindBuffer(GL_ARRAY_BUFFER, instances_.current());
  constexpr auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
  const size_t base = static_cast<size_t>(first) * sizeof(DrawInstance);
  for (GLuint c = 0; c < 4; ++c)
    vertexAttribute(kInstanceModel + c, 4, stride, base + offsetof(DrawInstance, model) + c * 16);
  vertexAttribute(kInstanceColour, 4, stride, base + offsetof(DrawInstance, color));
  vertexAttribute(kInstanceNormalScale, 4, stride, base + offsetof(DrawInstance, normalScale));
}

}  // namespace sd
