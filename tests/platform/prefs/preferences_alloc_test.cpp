// Reads of saved settings, counted by the test program's allocation counter.
#include <gtest/gtest.h>

#include "platform/prefs/preferences.hpp"
#include "support/allocation_counter.hpp"

namespace sd {
namespace {

// Menus read several keys every frame. Keys are longer than the small-string buffer, so a
// lookup that built a std::string would show up here.
TEST(PreferencesReads, DoNotAllocate) {
  auto prefs = Preferences::inMemory();
  prefs->setInt("settings.audio.music_volume", 80);
  prefs->setString("settings.profile.player_name", "Ann");

  const size_t before = test::allocationCount();
  int32_t sum = 0;
  size_t length = 0;
  for (const std::string_view key :
       {"settings.audio.music_volume", "settings.profile.player_name", "settings.never.written.anywhere"}) {
    sum += prefs->getInt(key);
    length += prefs->getString(key).size();
    sum += prefs->hasKey(key);
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
  EXPECT_EQ(sum, 82);
  EXPECT_EQ(length, 3u);
}

}  // namespace
}  // namespace sd
