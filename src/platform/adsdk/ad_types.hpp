#pragma once
// The values and events of the ad SDK (ad_sdk.hpp).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// A list of handlers for one event. Handlers run on the main thread, in subscription order,
// when the SDK delivers its queued events (AdSdk::frameUpdate); `owner` identifies them for
// unsubscribeAll.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;
  void subscribe(const void* owner, Handler handler) { handlers_.push_back({owner, std::move(handler)}); }
  template <class T>
  void subscribe(T* owner, void (T::*handler)(const Args&...)) {
    subscribe(static_cast<const void*>(owner),
              Handler([owner, handler](const Args&... a) { (owner->*handler)(a...); }));
  }
  // Not from inside a handler of this event.
  void unsubscribe(const void* owner) {
    std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
  }
  // Handlers subscribed while it runs wait for the next raise.
  void raise(const Args&... args) const {
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) handlers_[i].fn(args...);
  }

 private:
  struct Entry {
    const void* owner;
    Handler fn;
  };
  std::vector<Entry> handlers_;
};

struct FullscreenAdEvents {
  AdEvent<AdInfo> loaded;
  AdEvent<std::string, AdError> loadFailed;  // the unit and why
  AdEvent<AdError, AdInfo> displayFailed;
  AdEvent<AdInfo> displayed;
  AdEvent<AdInfo> clicked;
  AdEvent<AdInfo> hidden;  // the user closed it
  AdEvent<AdInfo> revenuePaid;
  void unsubscribe(const void* owner);
};

struct RewardedAdEvents : FullscreenAdEvents {
  // Only when the user watched the video to the end of its countdown.
  AdEvent<AdReward, AdInfo> receivedReward;
  void unsubscribe(const void* owner);
};

// Banners and medium rectangles.
struct ViewAdEvents {
  AdEvent<AdInfo> loaded;
  AdEvent<std::string, AdError> loadFailed;
  AdEvent<AdInfo> clicked;
  AdEvent<AdInfo> revenuePaid;
  void unsubscribe(const void* owner);
};

}  // namespace sd
