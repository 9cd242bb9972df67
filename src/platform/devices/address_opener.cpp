/*
 * Checks an address against a fixed list of schemes, records it and passes it to the handler, if
 * one is set.
 */
#include "platform/devices/address_opener.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/log.hpp"

namespace sd {

bool AddressOpener::allowedScheme(std::string_view address) {
  static constexpr std::string_view kSchemes[] = {"market://", "mailto:", "https://", "http://"};
  // Only the address is lowered, so "MailTo:" matches, but entries in kSchemes must be lower case.
  auto startsWithNoCase = [&](std::string_view prefix) {
    return address.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
  };
  return std::any_of(std::begin(kSchemes), std::end(kSchemes), startsWithNoCase);
}

bool AddressOpener::open(std::string_view address) {
  if (!allowedScheme(address)) {
    log::error("refused to open '{}': only store, mail and web addresses are opened", address);
    return false;
  }
  // Recorded before the handler runs, so opened() also includes addresses the platform then failed
  // to open.
  opened_.emplace_back(address);
  if (!handler_) {
    log::info("open address: {}", address);
    return true;
  }
  if (!handler_(opened_.back())) {
    log::warn("the platform could not open '{}'", address);
    return false;
  }
  return true;
}

}  // namespace sd
