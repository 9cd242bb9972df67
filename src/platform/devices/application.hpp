#pragma once
// The application as the platform sees it: quitting, and the share action. The headless
// runner and the window client end their loop once a quit was asked for. Sharing hands a
// subject and a text to the platform's share sheet; the window client copies the text to the
// clipboard; headless runs only record it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/subsystem.hpp"

namespace sd {

class Application final : public Subsystem {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  struct Shared {
    std::string subject, text;
  };
  // False when the platform could not take it.
  using ShareHandler = std::function<bool(const Shared&)>;
  void setShareHandler(ShareHandler handler) { shareHandler_ = std::move(handler); }
  bool share(std::string subject, std::string text);
  const std::vector<Shared>& shared() const { return shared_; }

 private:
  bool quitRequested_ = false;
  ShareHandler shareHandler_;
  std::vector<Shared> shared_;
};

}  // namespace sd
