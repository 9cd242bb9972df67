#include "render_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace sd {
namespace {

class CountingTextures final : public TextureSource {
 public:
  int textureIndex(const std::string& name) override {
    asked.push_back(name);
    return name == "brick" ? 1 : 2;
  }
  std::vector<std::string> asked;
};

// Which shapes of a camera at the origin looking along +Z (60 degrees, 16:9, clipping at 0.3
// and 100) reach the list.
TEST(RenderList, CullsWhatTheCameraCannotSee) {
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 scale;
    MeshShape shape;
    bool visible;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {1, 1, 1}, MeshShape::Box, true},
      {"behind", {0, 0, -10}, {1, 1, 1}, MeshShape::Box, false},
      {"far to the right", {60, 0, 10}, {1, 1, 1}, MeshShape::Box, false},
      {"above the view", {0, 30, 10}, {1, 1, 1}, MeshShape::Box, false},
      {"past the far plane", {0, 0, 102}, {1, 1, 1}, MeshShape::Box, false},
      {"reaching the far plane", {0, 0, 102}, {1, 1, 6}, MeshShape::Box, true},
      {"centre outside, edge inside", {14, 0, 10}, {10, 1, 1}, MeshShape::Box, true},
      {"wide floor under the camera", {0, -1, -20}, {10, 1, 10}, MeshShape::Plane, true},
      {"tall capsule beside the view", {9, 0, 5}, {1, 1, 1}, MeshShape::Capsule, false},
      {"capsule scaled into the view", {9, 0, 5}, {8, 1, 1}, MeshShape::Capsule, true},
  };
  for (const Case& c : cases) {
    test::RenderWorld w;
    const Mat4 vp = w.viewProjection();
    w.shape(c.what, c.position, c.shape, c.scale);
    CountingTextures textures;
    RenderList list;
    list.begin(vp);
    list.addRenderers(w.scene(), textures);
    list.finish();
    EXPECT_EQ(list.instances().size(), c.visible ? 1u : 0u) << c.what;
  }
}

TEST(RenderList, BatchesByShapeAndTextureWithBlendedLast) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection();
  w.shape("glass", {0, 0, 10}).color.a = 0.5f;
  w.shape("box1", {1, 0, 10});
  w.shape("ball", {2, 0, 10}, MeshShape::Sphere);
  w.shape("brick1", {3, 0, 10}).texture = "brick";
  w.shape("box2", {4, 0, 10});
  w.shape("brick2", {5, 0, 10}).texture = "brick";
  CountingTextures textures;
  RenderList list;
  list.begin(vp);
  list.addRenderers(w.scene(), textures);
  list.finish();

  struct Expected {
    MeshShape shape;
    int texture;
    bool blended;
    uint32_t count;
  };
  const Expected expected[] = {{MeshShape::Box, -1, false, 2},
                               {MeshShape::Box, 1, false, 2},
                               {MeshShape::Sphere, -1, false, 1},
                               {MeshShape::Box, -1, true, 1}};
  ASSERT_EQ(list.batches().size(), std::size(expected));
  uint32_t first = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const DrawBatch& b = list.batches()[i];
    EXPECT_EQ(b.shape, expected[i].shape) << "batch " << i;
    EXPECT_EQ(b.texture, expected[i].texture) << "batch " << i;
    EXPECT_EQ(b.blended, expected[i].blended) << "batch " << i;
    EXPECT_EQ(b.count, expected[i].count) << "batch " << i;
    EXPECT_EQ(b.first, first) << "batches cover the instances in order";
    first += b.count;
  }
  EXPECT_EQ(first, list.instances().size());
  // The glass batch holds the glass: its instance keeps its own placement and colour.
  const DrawInstance& glass = list.instances()[list.batches().back().first];
  EXPECT_FLOAT_EQ(glass.model(0, 3), 0);
  EXPECT_FLOAT_EQ(glass.color.a, 0.5f);
}

TEST(RenderList, ResolvesATextureNameOnlyWhenItChanges) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection();
  MeshRenderer& wall = w.shape("wall", {0, 0, 10});
  wall.texture = "brick";
  CountingTextures textures;
  RenderList list;
  for (int frame = 0; frame < 3; ++frame) {
    list.begin(vp);
    list.addRenderers(w.scene(), textures);
    list.finish();
  }
  EXPECT_EQ(textures.asked, (std::vector<std::string>{"brick"}));
  wall.texture = "stone";  // a skin change
  list.begin(vp);
  list.addRenderers(w.scene(), textures);
  list.finish();
  EXPECT_EQ(textures.asked, (std::vector<std::string>{"brick", "stone"}));
  EXPECT_EQ(list.batches().front().texture, 2);
  wall.texture.clear();
  list.begin(vp);
  list.addRenderers(w.scene(), textures);
  list.finish();
  EXPECT_EQ(textures.asked.size(), 2u) << "no texture is not looked up";
  EXPECT_EQ(list.batches().front().texture, -1);
}

// A camera draws only the layers of its mask: a map's markers (their own layer) are left out of
// every other view, and an object moved onto a layer the mask lacks drops out at once.
TEST(RenderList, OnlyTheLayersOfTheMask) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection();
  w.shape("street", {0, 0, 10});
  MeshRenderer& marker = w.shape("marker", {1, 0, 10});
  marker.gameObject().layer = 9;
  MeshRenderer& top = w.shape("top layer", {2, 0, 10});
  top.gameObject().layer = 31;
  struct Case {
    const char* what;
    uint32_t mask;
    size_t drawn;
  };
  const Case cases[] = {{"every layer", 0xffffffffu, 3},
                        {"all but the markers", ~(1u << 9), 2},
                        {"the markers alone", 1u << 9, 1},
                        {"layer 31 alone", 1u << 31, 1},
                        {"nothing", 0, 0}};
  CountingTextures textures;
  RenderList list;
  for (const Case& c : cases) {
    list.begin(vp);
    list.addRenderers(w.scene(), textures, c.mask);
    list.finish();
    EXPECT_EQ(list.instances().size(), c.drawn) << c.what;
  }
  marker.gameObject().layer = 0;
  list.begin(vp);
  list.addRenderers(w.scene(), textures, 1u << 9);
  list.finish();
  EXPECT_TRUE(list.instances().empty()) << "moved off the markers' layer";
}

// The instance carries what the shader needs: translation * rotation * scale, and the inverse
// square scale that keeps normals perpendicular to scaled faces.
TEST(RenderList, InstancePlacementAndNormalScale) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection();
  MeshRenderer& r = w.shape("slab", {1, 2, 10}, MeshShape::Box, {4, 0.5f, 2});
  r.transform().setRotation(Quat::euler(0, 90, 0));
  CountingTextures textures;
  RenderList list;
  list.begin(vp);
  list.addRenderers(w.scene(), textures);
  list.finish();
  ASSERT_EQ(list.instances().size(), 1u);
  const DrawInstance& d = list.instances()[0];
  const Mat4 expected = Mat4::trs({1, 2, 10}, Quat::euler(0, 90, 0), {4, 0.5f, 2});
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(d.model.m[static_cast<size_t>(i)], expected.m[static_cast<size_t>(i)], 1e-5f);
  EXPECT_FLOAT_EQ(d.normalScale.x, 1 / 16.0f);
  EXPECT_FLOAT_EQ(d.normalScale.y, 4);
  EXPECT_FLOAT_EQ(d.normalScale.z, 1 / 4.0f);
}

TEST(RenderList, ASteadySceneAllocatesNothing) {
  test::RenderWorld w;
  const Mat4 vp = w.viewProjection();
  for (int i = 0; i < 500; ++i) {
    MeshRenderer& r = w.shape("box", {static_cast<float>(i % 20) - 10, 0, 5 + static_cast<float>(i / 20)},
                              i % 3 == 0 ? MeshShape::Sphere : MeshShape::Box);
    if (i % 7 == 0) r.texture = "brick";
  }
  CountingTextures textures;
  RenderList list;
  auto frame = [&] {
    list.begin(vp);
    list.addRenderers(w.scene(), textures);
    list.finish();
  };
  frame();
  const size_t before = test::allocationCount();
  frame();
  frame();
  EXPECT_EQ(test::allocationCount(), before);
  EXPECT_GT(list.instances().size(), 400u);
}

}  // namespace
}  // namespace sd
