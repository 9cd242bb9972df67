/*
 * Records each share request before anything can fail, then offers it to the installed handler;
 * without one the request is logged and counts as taken.
 */
#include "platform/devices/application.hpp"

#include "platform/core/log.hpp"

namespace sd {

bool Application::share(std::string subject, std::string text) {
  shared_.push_back({std::move(subject), std::move(text)});
  if (!shareHandler_) {
    log::info("share: {}", shared_.back().text);
    return true;
  }
  if (!shareHandler_(shared_.back())) {
    log::warn("the platform could not share '{}'", shared_.back().subject);
    return false;
  }
  return true;
}

}  // namespace sd
