#pragma once
// Opening an address with the platform: store pages ("market://details?id=..."), the mail
// composer ("mailto:..."), web pages. The window client hands the address to the desktop;
// headless runs only record it. Addresses can come from downloaded data, so only these
// schemes are ever passed on: anything else (a local file, a program) is refused and logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.hpp"

namespace sd {

class AddressOpener final : public Subsystem {
 public:
  // Returns false when the platform could not open the address.
  using Handler = std::function<bool(const std::string& address)>;
  void setHandler(Handler handler) { handler_ = std::move(handler); }

  // True when the address was accepted and handed on (or recorded, headless).
  bool open(std::string_view address);
  // Every accepted address, in order.
  const std::vector<std::string>& opened() const { return opened_; }

  static bool allowedScheme(std::string_view address);

 private:
  Handler handler_;
  std::vector<std::string> opened_;
};

}  // namespace sd
