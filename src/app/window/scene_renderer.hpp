#pragma once
// Draws the open scenes through their enabled cameras, in depth order, each into its own part
// of the screen: the sky gradient, then the render list, each batch one instanced draw, lit by
// the sun with its shadow map. The shadow map is drawn once a frame, from the sun over the
// ground the first full-screen camera looks at; cameras drawn after it (the minimap) reuse it.
#include <array>
#include <vector>

#include "app/window/game_window.hpp"
#include "app/window/gl.hpp"
#include "app/window/scene_program.hpp"
#include "app/window/stream_buffer.hpp"
#include "platform/render/character_figures.hpp"
#include "platform/render/render_list.hpp"

namespace sd {

class World;
class Camera;
class TextureCache;
class RenderScene;
class RenderSettings;

class SceneRenderer {
 public:
  SceneRenderer(World& world, TextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void draw(PixelSize screen);
  // Shapes and draw calls of the last frame, over all cameras and the shadow pass (the
  // benchmark reports them).
  size_t lastInstances() const { return lastInstances_; }
  size_t lastDrawCalls() const { return lastDrawCalls_; }
  size_t lastShadowDrawCalls() const { return lastShadowDrawCalls_; }

  // The shadow map's side in texels; 0 switches shadows off.
  void setShadowMapSize(int texels);
  int shadowMapSize() const { return shadowSize_; }

 private:
  struct ShapeBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  void drawCamera(const Camera& camera, bool clearColour, bool castShadows);
  FrameLook look(const Camera& camera, const Mat4& viewProjection) const;
  void bindInstances(uint32_t first);
  // Fills the shadow map for what `camera` sees; false when there is no sun or no map.
  bool drawShadows(const Camera& camera, Vec3 lightDirection);
  void drawBatches(const RenderList& list, bool depthOnly);

  // Metres of ground the shadow map covers round the point the camera looks at.
  static constexpr float kShadowRadius = 110;

  World& world_;
  TextureCache& textures_;
  const RenderScene* scene_;
  const RenderSettings* settings_;
  SceneProgram program_;
  ShadowProgram shadowProgram_;
  SkyProgram sky_;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  bool shadowsValid_ = false;  // the map holds this frame's shadows
  Mat4 shadowMatrix_;
  RenderList shadowList_;
  std::array<ShapeBuffers, kMeshShapeCount> shapes_;
  StreamBuffer instances_;
  RenderList list_;
  CharacterFigures figures_;
  std::vector<Camera*> cameras_;
  size_t lastInstances_ = 0, lastDrawCalls_ = 0, lastShadowDrawCalls_ = 0;
  bool reportedNoCamera_ = false;
};

}  // namespace sd
