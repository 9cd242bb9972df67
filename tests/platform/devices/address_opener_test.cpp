/*
 * Checks which addresses AddressOpener lets through and what open() returns: an accepted address
 * goes to the platform handler, whose answer is the result, a refused one is logged and not handed
 * on, and without a handler an accepted address is recorded and counts as opened.
 */
#include "platform/devices/address_opener.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

namespace sd {
namespace {

TEST(AddressOpener, PassesOnlyStoreMailAndWebAddresses) {
  struct Case {
    const char* address;
    bool opened;
  };
  // HTTP in capitals shows that the scheme is matched without case. A bare path and the empty text
  // carry no scheme and are refused like file: and javascript:.
  const Case cases[] = {{"market://details?id=com.quillmoor.stardom.street.days", true},
                        {"mailto:help@example.com?subject=Hi&body=Text", true},
                        {"https://example.com/game", true},
                        {"HTTP://example.com", true},
                        {"file:///etc/passwd", false},
                        {"/usr/bin/xterm", false},
                        {"javascript:alert(1)", false},
                        {"", false}};
  for (const Case& c : cases) {
    log::Capture logged;
    AddressOpener opener;
    std::vector<std::string> handed;
    opener.setHandler([&](const std::string& a) {
      handed.push_back(a);
      return true;
    });
    EXPECT_EQ(opener.open(c.address), c.opened) << c.address;
    EXPECT_EQ(handed.size(), c.opened ? 1u : 0u) << c.address;
    EXPECT_EQ(logged.contains("refused to open"), !c.opened) << c.address;
  }
}

TEST(AddressOpener, HeadlessRecordsAndAFailingPlatformIsReported) {
  log::Capture logged;
  AddressOpener opener;
  EXPECT_TRUE(opener.open("https://example.com"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com"});
  // The next address has an accepted scheme, so the false result can only come from this handler.
  opener.setHandler([](const std::string&) { return false; });
  EXPECT_FALSE(opener.open("market://details?id=x"));
  EXPECT_TRUE(logged.contains("the platform could not open 'market://details?id=x'"));
}

}  // namespace
}  // namespace sd
