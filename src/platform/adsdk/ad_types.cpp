#include "platform/adsdk/ad_types.hpp"

namespace sd {

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "mrec";
  }
  return "?";
}

void FullscreenAdEvents::unsubscribe(const void* owner) {
  loaded.unsubscribe(owner);
  loadFailed.unsubscribe(owner);
  displayFailed.unsubscribe(owner);
  displayed.unsubscribe(owner);
  clicked.unsubscribe(owner);
  hidden.unsubscribe(owner);
  revenuePaid.unsubscribe(owner);
}

void RewardedAdEvents::unsubscribe(const void* owner) {
  FullscreenAdEvents::unsubscribe(owner);
  receivedReward.unsubscribe(owner);
}

void ViewAdEvents::unsubscribe(const void* owner) {
  loaded.unsubscribe(owner);
  loadFailed.unsubscribe(owner);
  clicked.unsubscribe(owner);
  revenuePaid.unsubscribe(owner);
}

}  // namespace sd
