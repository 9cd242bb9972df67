/*
 * Checks that layer names and the collision matrix are read from a world's content directory, that
 * built-in layers stand in when the file is absent or unreadable, and that masks can be read from
 * JSON. LayerMask's lookups take no world, so each test first builds the world whose layers it
 * expects.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/core/log.hpp"

namespace sd::test {
namespace {

TEST(Layers, NamesAndTheCollisionMatrixComeFromContent) {
  PhysicsWorld w("tests/fixtures/physics/layers");
  EXPECT_EQ(LayerMask::getMask("Player", "Ally"), (1u << 8) | (1u << 9));
  EXPECT_EQ(LayerMask::nameToLayer("Wall"), 11);
  EXPECT_EQ(LayerMask::layerToName(2), "Ignore Raycast");
  EXPECT_TRUE(w.physics.getIgnoreLayerCollision(8, 10));
  // The pair is ignored in either order, while layer 10 still collides with itself.
  EXPECT_TRUE(w.physics.getIgnoreLayerCollision(10, 8));
  EXPECT_FALSE(w.physics.getIgnoreLayerCollision(10, 10));

  log::Capture capture;
  EXPECT_EQ(LayerMask::getMask("Player", "Ghosts"), 1u << 8);
  EXPECT_TRUE(capture.contains("Ghosts"));
}

TEST(Layers, AMissingOrBrokenFileGivesTheBuiltInLayers) {
  {
    PhysicsWorld w;
    EXPECT_EQ(LayerMask::getMask("Default", "Ignore Raycast"), 0b101u);
    EXPECT_EQ(LayerMask::nameToLayer("Player"), -1);
  }
  // The capture must exist before the world, whose constructor reads the file and logs the
  // failure.
  log::Capture capture;
  PhysicsWorld broken("tests/fixtures/physics/broken_layers");
  EXPECT_TRUE(capture.contains("broken_layers/layers.json"));
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::nameToLayer("Player"), -1);
  EXPECT_FALSE(broken.physics.getIgnoreLayerCollision(8, 10));
}

TEST(Layers, SceneFilesWriteMasksAsBitsOrNames) {
  PhysicsWorld w("tests/fixtures/physics/layers");
  ReadContext ctx("scene.json");
  LayerMask mask;
  ASSERT_TRUE(Codec<LayerMask>::read(Json::parse(R"(["Wall", "Default"])"), mask, ctx));
  EXPECT_EQ(mask.value, (1u << 11) | 1u);
  // A number is taken as the bits themselves, 6 being layers 1 and 2, and replaces the earlier
  // mask instead of adding to it.
  ASSERT_TRUE(Codec<LayerMask>::read(Json(6), mask, ctx));
  EXPECT_EQ(mask.value, 6u);
  log::Capture capture;
  ASSERT_TRUE(Codec<LayerMask>::read(Json::parse(R"(["Wall", "Nowhere"])"), mask, ctx));
  EXPECT_EQ(mask.value, 1u << 11) << "an unknown name adds nothing";
  EXPECT_TRUE(capture.contains("Nowhere"));
}

}  // namespace
}  // namespace sd::test
