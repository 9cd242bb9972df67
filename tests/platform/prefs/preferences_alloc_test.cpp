// Replaces the global allocation functions of the test program to count allocations; they
// still allocate with malloc, so other tests linked into the same program are unaffected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/prefs/preferences.hpp"

namespace {
size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace sd {
namespace {

// Menus read several keys every frame. Keys are longer than the small-string buffer, so a
// lookup that built a std::string would show up here.
TEST(PreferencesReads, DoNotAllocate) {
  auto prefs = Preferences::inMemory();
  prefs->setInt("settings.audio.music_volume", 80);
  prefs->setString("settings.profile.player_name", "Ann");

  const size_t before = allocations;
  int32_t sum = 0;
  size_t length = 0;
  for (const std::string_view key :
       {"settings.audio.music_volume", "settings.profile.player_name", "settings.never.written.anywhere"}) {
    sum += prefs->getInt(key);
    length += prefs->getString(key).size();
    sum += prefs->hasKey(key);
  }
  EXPECT_EQ(allocations - before, 0u);
  EXPECT_EQ(sum, 82);
  EXPECT_EQ(length, 3u);
}

}  // namespace
}  // namespace sd
