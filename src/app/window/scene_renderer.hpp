#pragma once
// Draws the open scenes through their enabled cameras, in depth order, each into its own part
// of the screen. Each batch of the render list is one instanced draw.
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
  // Shapes and draw calls of the last frame, over all cameras (the benchmark reports them).
  size_t lastInstances() const { return lastInstances_; }
  size_t lastDrawCalls() const { return lastDrawCalls_; }

 private:
  struct ShapeBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  void drawCamera(const Camera& camera, bool clearColour);
  FrameLook look(const Camera& camera, const Mat4& viewProjection) const;
  void bindInstances(uint32_t first);

  World& world_;
  TextureCache& textures_;
  const RenderScene* scene_;
  const RenderSettings* settings_;
  SceneProgram program_;
  std::array<ShapeBuffers, kMeshShapeCount> shapes_;
  StreamBuffer instances_;
  RenderList list_;
  CharacterFigures figures_;
  std::vector<Camera*> cameras_;
  size_t lastInstances_ = 0, lastDrawCalls_ = 0;
  bool reportedNoCamera_ = false;
};

}  // namespace sd
