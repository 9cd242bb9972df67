/*
 * Gives each advert format the lower-case name that log lines print and the settings file must
 * use.
 */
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

}  // namespace sd
