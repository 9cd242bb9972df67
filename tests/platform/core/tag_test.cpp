#include "platform/core/tag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sd {
namespace {

TEST(Tag, OneIdPerNameAndTheSharedTagsAreFixed) {
  EXPECT_EQ(Tag("Player"), tags::Player);
  EXPECT_EQ(Tag(std::string("MainCamera")), tags::MainCamera);
  EXPECT_EQ(Tag(), tags::Untagged);
  EXPECT_EQ(tags::arrowCar.name(), "arrowCar");
  const Tag zone("tag test zone");
  EXPECT_EQ(Tag("tag test zone"), zone);
  EXPECT_NE(zone, tags::Player);
  EXPECT_EQ(zone.name(), "tag test zone");
  Tag found;
  EXPECT_TRUE(Tag::find("tag test zone", found));
  EXPECT_EQ(found, zone);
  EXPECT_FALSE(Tag::find("tag test never used", found));
  EXPECT_EQ(found, tags::Untagged);
}

// Ids share a bit every 32 names: a set tells them apart by id all the same.
TEST(TagSet, TellsApartTagsThatShareABit) {
  std::vector<Tag> many;
  for (int i = 0; i < 70; ++i) many.emplace_back("tag set test " + std::to_string(i));
  const TagSet set{many[0], many[5]};
  for (int i = 0; i < 70; ++i) EXPECT_EQ(set.contains(many[i]), i == 0 || i == 5) << i;
  EXPECT_TRUE(TagSet{}.contains(many[40]));  // the empty set keeps every tag
}

}  // namespace
}  // namespace sd
