#include "platform/core/log.hpp"
#include "render_fixture.hpp"

namespace sd {
namespace {

using test::kDt;
using test::listedNames;
using Names = std::vector<std::string>;

TEST(RenderScene, ListsOnlyEnabledRenderersOfActiveObjects) {
  test::RenderWorld w;
  MeshRenderer& a = w.shape("a", {});
  MeshRenderer& b = w.shape("b", {});
  MeshRenderer& c = w.shape("c", {});
  GameObject& parent = w.world.createObject("parent");
  MeshRenderer& d = w.shape("d", {});
  d.transform().setParent(&parent.transform());
  EXPECT_EQ(listedNames(w.scene()), (Names{"a", "b", "c", "d"}));

  // Removal from the middle swaps the last entry in: the moved entry must stay removable.
  b.setEnabled(false);
  EXPECT_EQ(listedNames(w.scene()), (Names{"a", "c", "d"}));
  d.setEnabled(false);
  a.gameObject().setActive(false);
  EXPECT_EQ(listedNames(w.scene()), (Names{"c"}));
  parent.setActive(false);
  d.setEnabled(true);
  EXPECT_EQ(listedNames(w.scene()), (Names{"c"})) << "a renderer under an inactive parent is not drawn";
  parent.setActive(true);
  a.gameObject().setActive(true);
  b.setEnabled(true);
  EXPECT_EQ(listedNames(w.scene()), (Names{"a", "b", "c", "d"}));

  w.world.destroy(c.gameObject());
  w.world.destroy(parent);
  EXPECT_EQ(listedNames(w.scene()), (Names{"a", "b", "c", "d"}))
      << "destruction waits for the end of the frame";
  w.world.step(kDt);
  EXPECT_EQ(listedNames(w.scene()), (Names{"a", "b"}));
}

TEST(RenderScene, SunIsAnEnabledDirectionalLight) {
  test::RenderWorld w;
  EXPECT_EQ(w.scene().sun(), nullptr);
  Light& lamp = w.world.createObject("lamp").addComponent<Light>();
  lamp.type = LightType::Point;
  EXPECT_EQ(w.scene().sun(), nullptr) << "point lights do not shade";
  Light& sun = w.world.createObject("sun").addComponent<Light>();
  EXPECT_EQ(w.scene().sun(), &sun);
  sun.setEnabled(false);  // a flicker switches it off
  EXPECT_EQ(w.scene().sun(), nullptr);
  sun.setEnabled(true);
  EXPECT_EQ(w.scene().sun(), &sun);
}

// Scene files name shapes and light types by name; a bad value is logged with its field and
// the default stays.
TEST(RenderScene, SceneFileFields) {
  test::RenderWorld w;
  w.world.content().addDocument("scenes/Look.json", Json::parse(R"({"objects": [
    {"id": 1, "name": "Ball", "components": [{"type": "MeshRenderer",
      "fields": {"shape": "Sphere", "color": [1, 0, 0, 0.5], "texture": "brick"}}]},
    {"id": 2, "name": "Odd", "components": [{"type": "MeshRenderer", "fields": {"shape": "Cube"}}]},
    {"id": 3, "name": "Lamp", "components": [{"type": "Light", "fields": {"type": "Spot", "intensity": 2}}]},
    {"id": 4, "name": "Look", "components": [{"type": "RenderEnvironment",
      "fields": {"fog": true, "fogDensity": 0.05, "fogColor": [0.2, 0.3, 0.4], "skyColor": [0, 0, 1]}}]}]})"));
  w.world.content().setBuildOrder({"Look"});
  log::Capture logs;
  ASSERT_TRUE(w.world.scenes().loadNow("Look"));

  const auto* ball = w.world.find("Ball")->getComponent<MeshRenderer>();
  EXPECT_EQ(ball->shape, MeshShape::Sphere);
  EXPECT_EQ(ball->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(ball->texture, "brick");
  EXPECT_EQ(w.world.find("Odd")->getComponent<MeshRenderer>()->shape, MeshShape::Box);
  EXPECT_TRUE(logs.contains("'Odd'") && logs.contains("shape"))
      << "the log line names the object and the field";
  const auto* lamp = w.world.find("Lamp")->getComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Spot);
  EXPECT_FLOAT_EQ(lamp->intensity, 2);

  const auto& settings = *w.world.system<RenderSettings>();
  EXPECT_TRUE(settings.fog);
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.05f);
  EXPECT_EQ(settings.fogColor, (Color{0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(settings.skyColor, (Color{0, 0, 1}));
  EXPECT_EQ(settings.ambientLight, Environment{}.ambientLight)
      << "fields the scene leaves out keep their defaults";
}

// A scene keeps several looks and switches by calling "Apply" (a button, a message, code); a
// look that is enabled later wins, as a scene that loads later.
TEST(RenderScene, EnvironmentsApplyWhenEnabledOrAsked) {
  test::RenderWorld w;
  auto& settings = *w.world.system<RenderSettings>();
  GameObject& dayObject = w.world.createObject("Day");
  auto& day = dayObject.addComponent<RenderEnvironment>();
  day.skyColor = {0.5f, 0.7f, 0.9f};
  day.apply();
  GameObject& lake = w.world.createObject("Lake");
  lake.setActive(false);
  auto& foggy = lake.addComponent<RenderEnvironment>();
  foggy.fog = true;
  EXPECT_FALSE(settings.fog) << "an inactive look does nothing";
  lake.setActive(true);
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(dayObject.sendMessage("Apply"), 1);
  EXPECT_FALSE(settings.fog);
  EXPECT_EQ(settings.skyColor, (Color{0.5f, 0.7f, 0.9f}));
}

}  // namespace
}  // namespace sd
