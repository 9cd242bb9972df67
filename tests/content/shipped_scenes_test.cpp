// Every shipped scene loads with the game's services and plays its first second without one
// error line: a scene file that drifts from the components it names (a renamed field, a lost
// reference, a missing template or picture) fails here, naming the scene and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "support/test_services.hpp"

namespace sd {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> shippedScenes() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("content/scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedScenes, EachLoadsAndPlaysWithoutAnErrorLine) {
  const auto scenes = shippedScenes();
  ASSERT_FALSE(scenes.empty());
  for (const auto& name : scenes) {
    SCOPED_TRACE("scene " + name);
    log::Capture logged;
    {
      World world(WorldConfig{"content"});
      test::installTestServices(world);
      ASSERT_NE(world.scenes().loadNow(name), nullptr);
      for (int frame = 0; frame < 60; ++frame) world.step(1.0f / 60);
    }
    for (const auto& line : logged.errors()) ADD_FAILURE() << "error line: " << line;
  }
}

TEST(ShippedScenes, TheBuildOrderNamesShippedScenes) {
  std::ifstream in("content/scenes.json");
  const auto order = nlohmann::json::parse(in).at("scenes");
  ASSERT_FALSE(order.empty());
  for (const auto& name : order)
    EXPECT_TRUE(fs::exists("content/scenes/" + name.get<std::string>() + ".json")) << name;
}

}  // namespace
}  // namespace sd
