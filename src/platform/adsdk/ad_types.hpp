#pragma once
// The values and events of the ad SDK (ad_sdk.hpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.hpp"

namespace sd {

enum class AdFormat : uint8_t { Interstitial, Rewarded, Banner, MRec };
const char* adFormatName(AdFormat format);

enum class BannerPosition : uint8_t { TopCenter, BottomCenter };

// The advert an event is about.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  double revenue = 0;  // US dollars per impression
};

enum class AdErrorCode : uint8_t {
  NoFill,          // no advert was available for this load
  NotInitialised,  // the call came before initialisation completed
  InvalidSdkKey,   // the key given to setSdkKey is not this app's
  UnknownAdUnit,   // the unit is not in the settings, or is of another format
  NotReady,        // show without a loaded advert
  AlreadyShowing,  // another full-screen advert is on screen
  DisplayFailed,   // the loaded advert could not be played
};

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string_view message;  // a literal
};

// What a rewarded video pays; the game pays its own rewards and does not read it.
struct AdReward {
  std::string_view label = "coins";
  int amount = 1;
};

// Handed to the initialised event.
struct AdSdkConfiguration {
  bool keyAccepted = false;  // false: every load fails with InvalidSdkKey
};

// The events are signals (platform/core/signal.hpp). They run on the main thread, in
// connection order, when the SDK delivers its queued events (AdSdk::frameUpdate); a component's
// handlers end when it is destroyed.
struct FullscreenAdEvents {
  Signal<AdInfo> loaded;
  Signal<std::string, AdError> loadFailed;  // the unit and why
  Signal<AdError, AdInfo> displayFailed;
  Signal<AdInfo> displayed;
  Signal<AdInfo> clicked;
  Signal<AdInfo> hidden;  // the user closed it
  Signal<AdInfo> revenuePaid;
};

struct RewardedAdEvents : FullscreenAdEvents {
  // Only when the user watched the video to the end of its countdown.
  Signal<AdReward, AdInfo> receivedReward;
};

// Banners and medium rectangles.
struct ViewAdEvents {
  Signal<AdInfo> loaded;
  Signal<std::string, AdError> loadFailed;
  Signal<AdInfo> clicked;
  Signal<AdInfo> revenuePaid;
};

}  // namespace sd
