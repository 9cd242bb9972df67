// The shipped city drawn under the private X server from fixed viewpoints: what can break in
// the renderer shows in the pixels (the sky, the sun's shadows, pictures upright, nothing
// stray at the origin, a walking figure that moves).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/services.hpp"
#include "app/window/game_window.hpp"
#include "app/window/gl.hpp"
#include "app/window/scene_renderer.hpp"
#include "app/window/texture_cache.hpp"
#include "platform/animation/animator.hpp"
#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/character_figures.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_scene.hpp"
#include "support/test_services.hpp"
#include "x_server.hpp"

namespace sd {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Frame {
  std::vector<unsigned char> rgba;
  // (x, y) from the bottom left, as the camera's screen points are.
  Color at(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
  }
};

class CityRender : public test::XServerTest {
 protected:
  void SetUp() override {
    if (!useServer()) return;
    std::string why;
    window_ = GameWindow::open(kWidth, kHeight, false, why);
    ASSERT_TRUE(window_) << why;
    world_ = std::make_unique<World>();  // the tests run in the repository root: its content/
    test::installTestServices(*world_);
    world_->system<Screen>()->setSize(kWidth, kHeight);
    ASSERT_TRUE(world_->scenes().loadNow("MainScene"));
    world_->step(kDt);
    // The level's own cameras go; the test's camera is the only one.
    std::vector<Camera*> cameras;
    Camera::enabledCameras(*world_, cameras);
    for (Camera* c : cameras) c->setEnabled(false);
    GameObject& eye = world_->createObject("TestCamera");
    camera_ = &eye.addComponent<Camera>();
    camera_->farClipPlane = 1500;
    textures_ = std::make_unique<TextureCache>(world_->content().root());
    renderer_ = std::make_unique<SceneRenderer>(*world_, *textures_);
  }
  void TearDown() override {
    renderer_.reset();
    textures_.reset();
    world_.reset();
    window_.reset();
  }
  void look(Vec3 from, float pitch, float yaw) {
    camera_->transform().setPosition(from);
    camera_->transform().setRotation(Quat::euler(pitch, yaw, 0));
  }
  Frame draw() {
    world_->step(kDt);
    renderer_->draw({kWidth, kHeight});
    Frame f;
    f.rgba.resize(static_cast<size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    return f;
  }
  Color pixelOf(const Frame& f, Vec3 world) const {
    const Vec3 s = camera_->worldToScreenPoint(world);
    return f.at(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  bool onScreen(Vec3 world) const {
    const Vec3 s = camera_->worldToScreenPoint(world);
    return s.z > 0 && s.x >= 2 && s.x < kWidth - 2 && s.y >= 2 && s.y < kHeight - 2;
  }
  // Nothing solid between the camera and the point.
  bool seen(Vec3 p) const {
    const Vec3 eye = camera_->transform().position();
    const Vec3 d = p - eye;
    const auto hit = world_->system<Physics>()->raycast(eye, d.normalized(), d.length() - 0.3f);
    return !hit;
  }
  GameObject& object(const char* path) {
    GameObject* o = world_->findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<World> world_;
  Camera* camera_ = nullptr;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneRenderer> renderer_;
};

TEST_F(CityRender, StreetLevelSkyAboveTheHorizonAndAWalkingFigure) {
  // Down the middle of the north-south street at x = 0, looking north a little upwards.
  look({1.75f, 1.7f, -180}, -8, 0);
  world_->content().addDocument(
      "animators/test_walker.json",
      nlohmann::json::parse(R"({"clips": [{"name": "walk", "length": 1, "loop": true}],
        "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}]})"));
  GameObject& walker = world_->createObject("Walker");
  walker.transform().setPosition({1.75f, 0.04f, -172});
  walker.transform().setRotation(Quat::euler(0, 90, 0));  // side on: its legs swing across the view
  walker.addComponent<CharacterModel>().model = "Player0";
  walker.addComponent<Animator>().setController("test_walker");

  const Frame a = draw();
  const Color top = a.at(640, kHeight - 10);
  EXPECT_GT(top.b, top.r + 0.15f) << "the sky is blue above the street";
  EXPECT_GT(luminance(top), 0.4f);
  const Color nearHorizon = a.at(640, camera_->worldToScreenPoint({1.75f, 0, 5000}).y + 25);
  EXPECT_GT(nearHorizon.b, nearHorizon.r) << "sky just above the horizon at the street's end";
  EXPECT_GT(top.b - top.r, nearHorizon.b - nearHorizon.r + 0.05f)
      << "deeper blue at the top than near the horizon";
  const Color road = pixelOf(a, {5, 0.04f, -160});
  EXPECT_LT(luminance(road), luminance(top) - 0.1f) << "the road below is darker than the sky";

  // A quarter second later the figure's limbs are elsewhere; its box on the screen shows it.
  const Vec3 lo = camera_->worldToScreenPoint({1.75f - 1, 0, -172}),
             hi = camera_->worldToScreenPoint({1.75f + 1, 2, -172});
  for (int i = 0; i < 14; ++i) world_->step(kDt);
  const Frame b = draw();
  int changed = 0, figure = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      const Color p = a.at(x, y), q = b.at(x, y);
      changed += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.15f;
      figure += p.b > p.r + 0.3f && p.b > 0.5f;  // Player0's blue shirt
    }
  EXPECT_GT(figure, 30) << "the walker is drawn where it stands";
  EXPECT_GT(changed, 150) << "its pose changes between the frames";
}

TEST_F(CityRender, FromAboveTheSunCastsShadowsBesideTheBuildings) {
  look({40, 110, -160}, 42, 0);
  const Frame f = draw();
  // Each sample of pavement is lit or shadowed as the sun's rays say; their brightness on the
  // screen must agree.
  const Light* sun = world_->system<RenderScene>()->sun();
  ASSERT_NE(sun, nullptr);
  const Vec3 towardsSun = -sun->transform().forward();
  std::vector<Vec3> trees;  // crowns cast shadows without colliders: samples keep clear of them
  for (const char* group : {"City/Props/StreetTrees", "City/Buildings/Block_4_4_stage"})
    for (Transform* t : object(group).transform().children()) trees.push_back(t->position());
  float lit = 0, dark = 0;
  int litCount = 0, darkCount = 0;
  for (float z = -110; z <= 110; z += 2)
    for (float x = -110; x <= 230; x += 2) {
      const Vec3 p{x, 0.15f, z};
      // On a block's slab (pavement or square), not on the road.
      const float ux = std::fmod(x + 500, 125.0f), uz = std::fmod(z + 500, 125.0f);
      if (ux < 8 || ux > 117 || uz < 8 || uz > 117) continue;
      bool nearTree = false;
      for (const Vec3& t : trees) nearTree = nearTree || std::hypot(t.x - x, t.z - z) < 5;
      if (nearTree || !onScreen(p) || !seen(p)) continue;
      const bool shadowed =
          world_->system<Physics>()->raycast(p + Vec3{0, 0.05f, 0}, towardsSun, 400).has_value();
      const float l = luminance(pixelOf(f, p));
      (shadowed ? dark : lit) += l;
      ++(shadowed ? darkCount : litCount);
    }
  ASSERT_GT(litCount, 40);
  ASSERT_GT(darkCount, 40) << "the viewpoint sees ground in the buildings' shadows";
  EXPECT_LT(dark / static_cast<float>(darkCount), 0.75f * lit / static_cast<float>(litCount))
      << "shadowed pavement is darker than lit pavement";
}

TEST_F(CityRender, FacadePicturesStandUpright) {
  // The office tower's north face, seen square on from across the street.
  const Transform& upper = object("City/Buildings/Block_4_3_office/Office/Upper").transform();
  const Vec3 c = upper.position(), size = upper.lossyScale();
  const float face = c.z + size.z / 2, base = c.y - size.y / 2, east = c.x + size.x / 2;
  look({c.x, base + 12, face + 24}, 0, 180);
  const Frame f = draw();
  int upright = 0, storeys = 0;
  for (int k = 1; k <= 4; ++k)
    for (float bay : {0.6f, 4.1f, 7.6f}) {
      // A point a little off the middle of a window, at a fifth and at four fifths of the storey.
      const float x = east - 1.75f - bay;
      const Vec3 low{x, base + 3.5f * static_cast<float>(k) + 0.7f, face + 0.01f};
      const Vec3 high{x, base + 3.5f * static_cast<float>(k) + 2.75f, face + 0.01f};
      if (!onScreen(low) || !onScreen(high)) continue;
      ++storeys;
      upright += luminance(pixelOf(f, low)) > luminance(pixelOf(f, high)) + 0.08f;
    }
  ASSERT_GE(storeys, 8);
  EXPECT_EQ(upright, storeys) << "wall under each window, the glass in the upper part of each storey";
}

TEST_F(CityRender, NothingStandsAtTheOrigin) {
  // Straight down on the junction at the origin: asphalt all round, as at the next junction east.
  auto junction = [&](float x) {
    look({x, 30, 0}, 90, 0);
    const Frame f = draw();
    int stray = 0;
    for (int y = 360 - 60; y < 360 + 60; y += 2)
      for (int px = 640 - 60; px < 640 + 60; px += 2) {
        const Color c = f.at(px, y);
        const float l = luminance(c);
        const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        stray += spread > 0.12f || l < 0.08f || l > 0.7f;  // not plain grey asphalt
      }
    return stray;
  };
  EXPECT_EQ(junction(0), 0) << "something is drawn at the origin";
  EXPECT_EQ(junction(125), 0);
}

}  // namespace
}  // namespace sd
