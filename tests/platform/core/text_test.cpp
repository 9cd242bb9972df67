// Names matched without case, as clip, state and sound names are read from content.
#include "platform/core/text.hpp"

#include <gtest/gtest.h>

namespace sd {
namespace {

TEST(ContainsNoCase, FindsTheWordAnywhereWhateverTheNamesCapitals) {
  struct Case {
    std::string_view name, word;
    bool holds;
    const char* why;
  };
  for (const Case& c :
       {Case{"RunFast", "run", true, "at the start, in capitals"},
        Case{"Fast_RUN", "run", true, "at the end, all capitals"},
        Case{"walk", "walk", true, "the whole name"},
        Case{"Ru", "run", false, "a name shorter than the word"},
        Case{"Rum", "run", false, "all but the last letter"}, Case{"", "run", false, "an empty name"},
        Case{"anything", "", true, "the empty word stands anywhere"},
        Case{"RunFast", "Run", false, "the word is given in lower case"}})
    EXPECT_EQ(containsNoCase(c.name, c.word), c.holds) << c.why;
}

}  // namespace
}  // namespace sd
