/*
 * Generates textures by name and probes single pixels for the features that matter on a wall or
 * road. One test runs over every registered name and checks repeatability and matching side edges;
 * the others look up fixed places in the facades and the road. Brightness comparisons stand in for
 * exact colours, so palettes may shift as long as light and dark parts keep their contrast.
 */
#include "platform/render/procedural_textures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sd {
namespace {

// The weights add up to 1, so white gives 1 and black 0, and the thresholds below are fractions of
// full brightness.
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(ProceduralTextures, EveryPictureIsMadeTheSameAndTiles) {
  for (std::string_view name : proceduralTextureNames()) {
    ProceduralTexture a, b;
    ASSERT_TRUE(makeProceduralTexture(name, a)) << name;
    ASSERT_TRUE(makeProceduralTexture(name, b));
    EXPECT_EQ(a.rgba, b.rgba) << name << ": the same picture every time";
    ASSERT_GT(a.width, 8);
    EXPECT_GT(a.tileMetres.x, 0);
    EXPECT_GT(a.tileMetres.y, 0);
    // Opposite edges match closely (no seam where the picture repeats), as far as the
    // picture's own content allows: no more than a few per cent of the edge pixels differ much.
    int seams = 0;
    for (int y = 0; y < a.height; ++y)
      seams += std::fabs(luminance(a.at(0, y)) - luminance(a.at(a.width - 1, y))) > 0.25f;
    // The division is on integers: a picture 256 high may have 25 rows whose two ends differ by
    // more than 0.25.
    EXPECT_LE(seams, a.height / 10) << name << ": the left and right edges meet";
  }
  ProceduralTexture t;
  EXPECT_FALSE(makeProceduralTexture("no_such_picture", t));
}

TEST(ProceduralTextures, FacadesStandUprightWithWindows) {
  for (const char* name : {"facade_office", "facade_glass", "facade_house", "facade_brick", "facade_shop"}) {
    ProceduralTexture t;
    ASSERT_TRUE(makeProceduralTexture(name, t));
    EXPECT_TRUE(t.sidesOnly) << name << ": roofs show no windows";
    // A storey from the bottom up: the light ledge first, the dark window above the middle.
    const int bays = name == std::string("facade_house") ? 1 : 2;
    // Aims 35 per cent into the first bay: at a width of 256, column 44 with two bays and 89 with
    // one. Row 0 is the bottom of the picture.
    const int x = static_cast<int>(static_cast<float>(t.width) * 0.35f / static_cast<float>(bays));
    const float ledge = luminance(t.at(x, 2)), window = luminance(t.at(x, t.height * 6 / 10)),
                top = luminance(t.at(x, t.height - 2));
    EXPECT_GT(ledge, window + 0.25f) << name;
    EXPECT_GT(ledge, top - 0.02f) << name << ": the ledge is at the bottom, not the top";
    EXPECT_LT(window, 0.7f) << name;
  }
}

TEST(ProceduralTextures, RoadMarkingsLieWhereTheLanesPart) {
  ProceduralTexture road;
  ASSERT_TRUE(makeProceduralTexture("road", road));
  EXPECT_FLOAT_EQ(road.tileMetres.x, 14) << "one repeat across the whole road";
  // Takes metres across the 14 m road and a fraction along it, so 3.5 m is a quarter of the width.
  // Both must stay below their full span, or the index runs past the last pixel.
  auto across = [&](float metres, float along) {
    return road.at(static_cast<int>(metres / 14 * static_cast<float>(road.width)),
                   static_cast<int>(along * static_cast<float>(road.height)));
  };
  EXPECT_GT(luminance(across(3.5f, 0.2f)), 0.8f) << "a dash between the lanes";
  EXPECT_LT(luminance(across(3.5f, 0.8f)), 0.45f) << "and the gap after it";
  EXPECT_LT(luminance(across(1.75f, 0.2f)), 0.45f) << "plain asphalt in a lane";
  const Color middle = across(6.9f, 0.7f);
  // Yellow has much more red than blue, while white or grey has about equal amounts, so brightness
  // alone would not tell them apart.
  EXPECT_GT(middle.r, middle.b + 0.3f) << "the yellow middle line runs unbroken";
}

}  // namespace
}  // namespace sd
